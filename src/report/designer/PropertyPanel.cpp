#include "PropertyPanel.h"

#include "DesignerEditor.h"
#include "DesignerTexts.h"
#include "PaperSizes.h"
#include "TemplateEdits.h"
#include "report/data/ReportDataSet.h"
#include "report/template/TemplateValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <initializer_list>

namespace report {

namespace {

QString mmText(double mm)
{
    return QString::number(mm, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// The VCL colours offered, with their words; any other value of the template is offered
// as well.
const std::pair<qint32, QString DesignerTexts::*> kColors[] = {
    {0, &DesignerTexts::clBlack},         {128, &DesignerTexts::clMaroon},
    {32768, &DesignerTexts::clGreen},     {32896, &DesignerTexts::clOlive},
    {8388608, &DesignerTexts::clNavy},    {8388736, &DesignerTexts::clPurple},
    {8421376, &DesignerTexts::clTeal},    {8421504, &DesignerTexts::clGray},
    {12632256, &DesignerTexts::clSilver}, {255, &DesignerTexts::clRed},
    {65280, &DesignerTexts::clLime},      {65535, &DesignerTexts::clYellow},
    {16711680, &DesignerTexts::clBlue},   {16711935, &DesignerTexts::clFuchsia},
    {16776960, &DesignerTexts::clAqua},   {16777215, &DesignerTexts::clWhite},
};

// A choice's values with the word the panel shows for each, in the panel's order; the
// template's tables give the names written to the file.
template <typename E> using Words = std::initializer_list<std::pair<E, QString DesignerTexts::*>>;

const Words<HAlign> kHAligns = {{HAlign::Left, &DesignerTexts::haLeft},
                                {HAlign::Center, &DesignerTexts::haCenter},
                                {HAlign::Right, &DesignerTexts::haRight},
                                {HAlign::Block, &DesignerTexts::haBlock}};
const Words<VAlign> kVAligns = {{VAlign::Top, &DesignerTexts::vaTop},
                                {VAlign::Center, &DesignerTexts::vaCenter},
                                {VAlign::Bottom, &DesignerTexts::vaBottom}};
const Words<FrameStyle> kFrameStyles = {{FrameStyle::Solid, &DesignerTexts::fsSolid},
                                        {FrameStyle::Dash, &DesignerTexts::fsDash},
                                        {FrameStyle::Dot, &DesignerTexts::fsDot},
                                        {FrameStyle::DashDot, &DesignerTexts::fsDashDot},
                                        {FrameStyle::DashDotDot, &DesignerTexts::fsDashDotDot},
                                        {FrameStyle::Double, &DesignerTexts::fsDouble}};
const Words<FormatKind> kFormatKinds = {{FormatKind::Text, &DesignerTexts::fkText},
                                        {FormatKind::Numeric, &DesignerTexts::fkNumeric},
                                        {FormatKind::DateTime, &DesignerTexts::fkDateTime},
                                        {FormatKind::Boolean, &DesignerTexts::fkBoolean}};
const Words<StretchMode> kStretchModes = {
    {StretchMode::DontStretch, &DesignerTexts::smDontStretch},
    {StretchMode::ActualHeight, &DesignerTexts::smActualHeight},
    {StretchMode::MaxHeight, &DesignerTexts::smMaxHeight}};
const Words<ShapeKind> kShapes = {{ShapeKind::Rectangle, &DesignerTexts::skRectangle},
                                  {ShapeKind::RoundRectangle, &DesignerTexts::skRoundRectangle},
                                  {ShapeKind::Ellipse, &DesignerTexts::skEllipse},
                                  {ShapeKind::Triangle, &DesignerTexts::skTriangle},
                                  {ShapeKind::Diamond, &DesignerTexts::skDiamond},
                                  {ShapeKind::Diagonal1, &DesignerTexts::skDiagonal1},
                                  {ShapeKind::Diagonal2, &DesignerTexts::skDiagonal2}};
const Words<Orientation> kOrientations = {{Orientation::Portrait, &DesignerTexts::portrait},
                                          {Orientation::Landscape, &DesignerTexts::landscape}};

// The barcode symbologies go by their own names in every language.
const std::pair<const char *, const char *> kBarTypes[] = {
    {"bcCode128", "Code 128"},
    {"bcCode128A", "Code 128 A"},
    {"bcCode128B", "Code 128 B"},
    {"bcCode128C", "Code 128 C"},
    {"bcCode39", "Code 39"},
    {"bcCodeEAN13", "EAN-13"},
    {"bcCodeEAN8", "EAN-8"},
    {"bcCodeUPC_A", "UPC-A"},
    {"bcCode2_5interleaved", "Interleaved 2 of 5"},
    {"bsQRCode", nullptr},
    {"bsDataMatrix", "Data Matrix"},
    {"bsPDF417", "PDF417"},
};

// The choices of an enumeration, in words of the interface language.
template <typename E>
PropertyPanel::Choices inWords(const DesignerTexts &texts, const EnumNames<E> &names,
                               const Words<E> &words)
{
    PropertyPanel::Choices choices;
    for (const auto &[value, word] : words)
        choices.emplace_back(names.name(value), texts.*word);
    return choices;
}

QColor shownColor(qint32 vcl)
{
    return QColor(vcl & 0xff, (vcl >> 8) & 0xff, (vcl >> 16) & 0xff);
}

} // namespace

PropertyPanel::PropertyPanel(DesignerEditor &editor, const DesignerTexts &texts, QWidget *parent)
    : QScrollArea(parent), m_editor(editor), m_texts(texts)
{
    setObjectName(QStringLiteral("propertyPanel"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(280);
    rebuildNow();
}

void PropertyPanel::refresh()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            rebuildNow();
    });
}

QWidget *PropertyPanel::editorFor(const QString &attribute) const
{
    return widget() ? widget()->findChild<QWidget *>(QStringLiteral("prop_") + attribute) : nullptr;
}

void PropertyPanel::rebuildNow()
{
    m_pending = false;
    auto *content = new QWidget;
    m_form = new QFormLayout(content);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A long caption (and Russian ones are long) goes above its editor.
    m_form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_targets = m_editor.selection();
    const std::vector<ObjectRef> refs = m_editor.selectedRefs();
    if (refs.empty())
        buildPage();
    else if (refs.front().isBand())
        buildBand();
    else
        buildObject();
    // The old editors go at the next turn: one of them may be sending the signal now. Till
    // then the panel keeps them, so they go with it if it goes first.
    if (QWidget *old = takeWidget()) {
        old->hide();
        old->setParent(this);
        old->deleteLater();
    }
    setWidget(content);
}

void PropertyPanel::commit(const QString &attribute, const QString &value)
{
    commitAll({{attribute, value}});
}

void PropertyPanel::commitAll(const std::vector<std::pair<QString, QString>> &values)
{
    if (m_targets.isEmpty()) {
        for (const auto &[name, value] : values)
            m_editor.setPageAttribute(name, value);
    } else {
        m_editor.setAttributes(values, m_targets);
    }
    refresh();
}

void PropertyPanel::addText(const QString &caption, const QString &attribute, const QString &value)
{
    auto *edit = new QLineEdit(value);
    edit->setObjectName(QStringLiteral("prop_") + attribute);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, attribute, value] {
        if (edit->text() != value)
            commit(attribute, edit->text());
    });
    m_form->addRow(caption, edit);
}

void PropertyPanel::addLength(const QString &caption, const QString &attribute, double value,
                              bool unitsToo)
{
    const double shownMm = unitsToo ? value / kUnitsPerMm : value;
    auto *edit = new QLineEdit(mmText(shownMm));
    edit->setObjectName(QStringLiteral("prop_") + attribute);
    const QString shown = edit->text();
    connect(edit, &QLineEdit::editingFinished, this, [=, this] {
        double mm = 0;
        if (edit->text() == shown || !parseTemplateNumber(edit->text().trimmed(), &mm)) {
            edit->setText(shown);
            return;
        }
        commit(attribute, templateNumber(unitsToo ? mm * kUnitsPerMm : mm));
    });
    m_form->addRow(caption, edit);
}

void PropertyPanel::addInteger(const QString &caption, const QString &attribute, int value)
{
    auto *edit = new QLineEdit(QString::number(value));
    edit->setObjectName(QStringLiteral("prop_") + attribute);
    connect(edit, &QLineEdit::editingFinished, this, [=, this] {
        bool ok = false;
        const int n = edit->text().trimmed().toInt(&ok);
        if (!ok || n == value) {
            edit->setText(QString::number(value));
            return;
        }
        commit(attribute, QString::number(n));
    });
    m_form->addRow(caption, edit);
}

void PropertyPanel::addBool(const QString &caption, const QString &attribute, bool value)
{
    auto *box = new QCheckBox;
    box->setObjectName(QStringLiteral("prop_") + attribute);
    box->setChecked(value);
    connect(box, &QCheckBox::toggled, this, [this, attribute](bool on) {
        commit(attribute, on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    m_form->addRow(caption, box);
}

void PropertyPanel::addChoice(const QString &caption, const QString &attribute,
                              const Choices &choices, const QString &value, bool editable)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("prop_") + attribute);
    combo->setEditable(editable);
    int current = -1;
    for (const auto &[v, text] : choices) {
        combo->addItem(text, v);
        if (v == value)
            current = combo->count() - 1;
    }
    if (current < 0) {
        combo->addItem(value, value);
        current = combo->count() - 1;
    }
    combo->setCurrentIndex(current);
    if (editable) {
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [=, this] {
            const int i = combo->findText(combo->currentText());
            const QString v = i >= 0 ? combo->itemData(i).toString() : combo->currentText();
            if (v != value)
                commit(attribute, v);
        });
    }
    connect(combo, &QComboBox::activated, this, [=, this](int index) {
        const QString v = combo->itemData(index).toString();
        if (v != value)
            commit(attribute, v);
    });
    m_form->addRow(caption, combo);
}

void PropertyPanel::addColor(const QString &caption, const QString &attribute, qint32 value,
                             bool allowNone)
{
    Choices choices;
    if (allowNone)
        choices.emplace_back(QString::number(kColorNone), m_texts.none);
    for (const auto &[c, word] : kColors)
        choices.emplace_back(QString::number(c), m_texts.*word);
    addChoice(caption, attribute, choices, QString::number(value));
    auto *combo =
        m_form->parentWidget()->findChild<QComboBox *>(QStringLiteral("prop_") + attribute);
    for (int i = 0; combo && i < combo->count(); ++i) {
        bool ok = false;
        const qint32 c = combo->itemData(i).toString().toInt(&ok);
        if (!ok || c == kColorNone || c < 0)
            continue;
        QPixmap swatch(12, 12);
        swatch.fill(shownColor(c));
        combo->setItemIcon(i, QIcon(swatch));
    }
}

void PropertyPanel::addBit(const QString &caption, const QString &attribute, int bits, int bit)
{
    auto *box = new QCheckBox;
    box->setObjectName(QStringLiteral("prop_%1.%2").arg(attribute).arg(bit));
    box->setChecked(bits & bit);
    connect(box, &QCheckBox::toggled, this, [=, this](bool on) {
        commit(attribute, QString::number(on ? (bits | bit) : (bits & ~bit)));
    });
    m_form->addRow(caption, box);
}

void PropertyPanel::addFontSize(int height)
{
    ReportFont font;
    font.height = height;
    auto *edit = new QLineEdit(mmText(font.pickedPointSize()));
    edit->setObjectName(QStringLiteral("prop_Font.Height"));
    const QString shown = edit->text();
    connect(edit, &QLineEdit::editingFinished, this, [=, this] {
        double pt = 0;
        if (edit->text() == shown || !parseTemplateNumber(edit->text().trimmed(), &pt) || pt <= 0 ||
            pt > 500) {
            edit->setText(shown);
            return;
        }
        // Stored as Windows does: whole pixels at 96 dpi, negative.
        commit(QStringLiteral("Font.Height"), QString::number(-std::lround(pt * 96.0 / 72.0)));
    });
    m_form->addRow(m_texts.propFontSize, edit);
}

void PropertyPanel::addMemoText(const QString &value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(value);
    edit->setObjectName(QStringLiteral("prop_Text"));
    // A text of several lines is changed in the text editor only.
    edit->setReadOnly(value.contains(u'\n'));
    connect(edit, &QLineEdit::editingFinished, this, [=, this] {
        if (!edit->isReadOnly() && edit->text() != value)
            commit(QStringLiteral("Text"), edit->text());
    });
    auto *more = new QPushButton(QStringLiteral("..."));
    more->setObjectName(QStringLiteral("prop_TextEditor"));
    more->setToolTip(m_texts.editText);
    more->setFixedWidth(28);
    connect(more, &QPushButton::clicked, this, &PropertyPanel::editTextRequested);
    layout->addWidget(edit);
    layout->addWidget(more);
    m_form->addRow(m_texts.propText, row);
}

void PropertyPanel::buildPage()
{
    const ReportPage &p = m_editor.page();
    const DesignerTexts &t = m_texts;
    Choices sizes;
    for (const PaperSize &s : paperSizes())
        sizes.emplace_back(QString::number(s.number), QString::fromLatin1(s.name));
    sizes.emplace_back(QString::number(kCustomPaper), t.custom);
    addChoice(t.propPaperSize, QStringLiteral("PaperSize"), sizes, QString::number(p.paperSize));
    addLength(t.propPaperWidth, QStringLiteral("PaperWidth"), p.paperWidth, false);
    addLength(t.propPaperHeight, QStringLiteral("PaperHeight"), p.paperHeight, false);
    addChoice(t.propOrientation, QStringLiteral("Orientation"),
              inWords(t, orientationNames(), kOrientations),
              orientationNames().name(p.orientation));
    addLength(t.propLeftMargin, QStringLiteral("LeftMargin"), p.leftMargin, false);
    addLength(t.propTopMargin, QStringLiteral("TopMargin"), p.topMargin, false);
    addLength(t.propRightMargin, QStringLiteral("RightMargin"), p.rightMargin, false);
    addLength(t.propBottomMargin, QStringLiteral("BottomMargin"), p.bottomMargin, false);
    addInteger(t.propColumns, QStringLiteral("Columns"), p.columns);
    addLength(t.propColumnWidth, QStringLiteral("ColumnWidth"), p.columnWidth, false);
    addBool(t.propPrintIfEmpty, QStringLiteral("PrintIfEmpty"), p.printIfEmpty);
    addBool(t.propEndlessHeight, QStringLiteral("EndlessHeight"), p.endlessHeight);
    addBool(t.propEndlessWidth, QStringLiteral("EndlessWidth"), p.endlessWidth);
}

void PropertyPanel::buildBand()
{
    const ReportPage &p = m_editor.page();
    const ReportBand &b = p.bands[size_t(m_editor.selectedRefs().front().band)];
    const DesignerTexts &t = m_texts;
    addText(t.propName, QStringLiteral("Name"), b.name);
    addLength(t.propHeight, QStringLiteral("Height"), b.height);
    if (b.isDataBand()) {
        Choices sets{{QString(), t.none}};
        for (const ReportDataSetRef &d : m_editor.model().dataSets)
            sets.emplace_back(d.dataSetName, d.dataSetName);
        if (std::none_of(sets.begin(), sets.end(),
                         [](const auto &s) { return s.first == ReportDataSet::reportAlias(); }))
            sets.emplace_back(ReportDataSet::reportAlias(), ReportDataSet::reportAlias());
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("prop_DataSetName"));
        for (const auto &[v, text] : sets)
            combo->addItem(text, v);
        combo->setCurrentIndex(std::max(0, combo->findData(b.dataSetName)));
        const QString was = b.dataSetName;
        connect(combo, &QComboBox::activated, this, [=, this](int i) {
            const QString alias = combo->itemData(i).toString();
            if (alias == was)
                return;
            QString component = QStringLiteral("frxDBDataset");
            for (const ReportDataSetRef &d : m_editor.model().dataSets)
                if (d.dataSetName == alias && !d.dataSet.isEmpty())
                    component = d.dataSet;
            commitAll({{QStringLiteral("DataSet"), alias.isEmpty() ? QString() : component},
                       {QStringLiteral("DataSetName"), alias}});
        });
        m_form->addRow(t.propDataSet, combo);
        addInteger(t.propRowCount, QStringLiteral("RowCount"), b.rowCount);
        addText(t.propFilter, QStringLiteral("Filter"), b.filter);
        addInteger(t.propColumns, QStringLiteral("Columns"), b.columns);
        addLength(t.propColumnWidth, QStringLiteral("ColumnWidth"), b.columnWidth);
        addLength(t.propColumnGap, QStringLiteral("ColumnGap"), b.columnGap);
    }
    if (b.kind == BandKind::GroupHeader)
        addText(t.propCondition, QStringLiteral("Condition"), b.condition);
    // Data bands with their headers and footers may lie across the page as columns.
    if (b.isDataBand() || b.kind == BandKind::Header || b.kind == BandKind::Footer)
        addBool(t.propVertical, QStringLiteral("Vertical"), b.vertical);
    addBool(t.propStartNewPage, QStringLiteral("StartNewPage"), b.startNewPage);
    addBool(t.propKeepTogether, QStringLiteral("KeepTogether"), b.keepTogether);
    addBool(t.propBandStretched, QStringLiteral("Stretched"), b.stretched);
    addBool(t.propAllowSplit, QStringLiteral("AllowSplit"), b.allowSplit);
    if (b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter) {
        addBool(t.propPrintOnFirstPage, QStringLiteral("PrintOnFirstPage"), b.printOnFirstPage);
        addBool(t.propPrintOnLastPage, QStringLiteral("PrintOnLastPage"), b.printOnLastPage);
    }
    if (b.kind == BandKind::Header || b.kind == BandKind::GroupHeader)
        addBool(t.propReprintOnNewPage, QStringLiteral("ReprintOnNewPage"), b.reprintOnNewPage);
    addBool(t.propKeepChild, QStringLiteral("KeepChild"), b.keepChild);
    Choices children{{QString(), t.none}};
    for (const ReportBand &other : p.bands)
        if (other.kind == BandKind::Child && other.name != b.name)
            children.emplace_back(other.name, other.name);
    addChoice(t.propChild, QStringLiteral("Child"), children, b.childName);
    addBool(t.propVisible, QStringLiteral("Visible"), b.visible);
    addColor(t.propFill, QStringLiteral("Fill.BackColor"), b.fill.backColor, true);
}

void PropertyPanel::addFrameAndFill(const ReportObject &o)
{
    const DesignerTexts &t = m_texts;
    if (o.kind != ObjectKind::Line) {
        addBit(t.propFrameLeft, QStringLiteral("Frame.Typ"), o.frame.typ, 1);
        addBit(t.propFrameRight, QStringLiteral("Frame.Typ"), o.frame.typ, 2);
        addBit(t.propFrameTop, QStringLiteral("Frame.Typ"), o.frame.typ, 4);
        addBit(t.propFrameBottom, QStringLiteral("Frame.Typ"), o.frame.typ, 8);
    }
    auto *width = new QLineEdit(mmText(o.frame.width));
    width->setObjectName(QStringLiteral("prop_Frame.Width"));
    const QString shownWidth = width->text();
    connect(width, &QLineEdit::editingFinished, this, [=, this] {
        double w = 0;
        if (width->text() != shownWidth && parseTemplateNumber(width->text(), &w) && w >= 0)
            commit(QStringLiteral("Frame.Width"), templateNumber(w));
    });
    m_form->addRow(t.propFrameWidth, width);
    addChoice(t.propFrameStyle, QStringLiteral("Frame.Style"),
              inWords(t, frameStyleNames(), kFrameStyles), frameStyleNames().name(o.frame.style));
    addColor(t.propFrameColor, QStringLiteral("Frame.Color"), o.frame.color, false);
    if (o.kind != ObjectKind::Line)
        addColor(t.propFill, QStringLiteral("Fill.BackColor"), o.fill.backColor, true);
}

void PropertyPanel::buildObject()
{
    const ReportObject &o = *objectAt(m_editor.page(), m_editor.selectedRefs().front());
    const DesignerTexts &t = m_texts;
    addText(t.propName, QStringLiteral("Name"), o.name);
    addLength(t.propLeft, QStringLiteral("Left"), o.left);
    addLength(t.propTop, QStringLiteral("Top"), o.top);
    addLength(t.propWidth, QStringLiteral("Width"), o.width);
    addLength(t.propHeight, QStringLiteral("Height"), o.height);
    const bool memo = o.kind == ObjectKind::Memo || o.kind == ObjectKind::SysMemo;
    if (memo) {
        addMemoText(o.text);
        Choices faces;
        for (const char *f : {"Arial", "Times New Roman", "Courier New", "Tahoma", "Verdana"})
            faces.emplace_back(QString::fromLatin1(f), QString::fromLatin1(f));
        addChoice(t.propFontName, QStringLiteral("Font.Name"), faces, o.font.name, true);
        addFontSize(o.font.height);
        addBit(t.propBold, QStringLiteral("Font.Style"), o.font.style, 1);
        addBit(t.propItalic, QStringLiteral("Font.Style"), o.font.style, 2);
        addBit(t.propUnderline, QStringLiteral("Font.Style"), o.font.style, 4);
        addColor(t.propFontColor, QStringLiteral("Font.Color"), o.font.color, false);
        addChoice(t.propHAlign, QStringLiteral("HAlign"), inWords(t, hAlignNames(), kHAligns),
                  hAlignNames().name(o.hAlign));
        addChoice(t.propVAlign, QStringLiteral("VAlign"), inWords(t, vAlignNames(), kVAligns),
                  vAlignNames().name(o.vAlign));
    }
    // A table's cells carry its frames and fills.
    if (o.kind != ObjectKind::Table)
        addFrameAndFill(o);
    if (memo) {
        addChoice(t.propFormatKind, QStringLiteral("DisplayFormat.Kind"),
                  inWords(t, formatKindNames(), kFormatKinds),
                  formatKindNames().name(o.displayFormat.kind));
        Choices formats;
        for (const char *f : {"%2.2f", "%2.2n", "%2.2m", "%d", "%g", "#,##0.00", "0.00",
                              "dd.mm.yyyy", "yyyy-mm-dd", "hh:nn", "dd.mm.yyyy hh:nn"})
            formats.emplace_back(QString::fromLatin1(f), QString::fromLatin1(f));
        addChoice(t.propFormat, QStringLiteral("DisplayFormat.FormatStr"), formats,
                  o.displayFormat.formatStr, true);
        addText(t.propDecimalSeparator, QStringLiteral("DisplayFormat.DecimalSeparator"),
                o.displayFormat.decimalSeparator);
        addChoice(t.propStretch, QStringLiteral("StretchMode"),
                  inWords(t, stretchModeNames(), kStretchModes),
                  stretchModeNames().name(o.stretchMode));
        addBool(t.propWordWrap, QStringLiteral("WordWrap"), o.wordWrap);
        addBool(t.propAutoWidth, QStringLiteral("AutoWidth"), o.autoWidth);
        addBool(t.propCanShrink, QStringLiteral("CanShrink"), o.canShrink);
        addBool(t.propSuppressRepeated, QStringLiteral("SuppressRepeated"), o.suppressRepeated);
        addBool(t.propUnderlines, QStringLiteral("Underlines"), o.underlines);
    }
    switch (o.kind) {
    case ObjectKind::Line:
        addBool(t.propDiagonal, QStringLiteral("Diagonal"), o.diagonal);
        break;
    case ObjectKind::Shape: {
        addChoice(t.propShape, QStringLiteral("Shape"), inWords(t, shapeKindNames(), kShapes),
                  shapeKindNames().name(o.shape));
        break;
    }
    case ObjectKind::Picture:
        addBool(t.propCenter, QStringLiteral("Center"), o.center);
        addBool(t.propStretched, QStringLiteral("Stretched"), o.stretched);
        addBool(t.propKeepAspect, QStringLiteral("KeepAspectRatio"), o.keepAspectRatio);
        addText(t.propFileLink, QStringLiteral("FileLink"), o.fileLink);
        addText(t.propDataField, QStringLiteral("DataField"), o.dataField);
        break;
    case ObjectKind::BarCode:
    case ObjectKind::BarCode2D: {
        Choices types;
        for (const auto &[name, shown] : kBarTypes)
            types.emplace_back(QString::fromLatin1(name),
                               shown ? QString::fromLatin1(shown) : t.qrCode);
        addChoice(t.propBarType, QStringLiteral("BarType"), types, o.barType);
        addText(t.propText, QStringLiteral("Text"), o.text);
        addText(t.propExpression, QStringLiteral("Expression"), o.expression);
        addText(t.propDataField, QStringLiteral("DataField"), o.dataField);
        addBool(t.propShowText, QStringLiteral("ShowText"), o.showText);
        addInteger(t.propRotation, QStringLiteral("Rotation"), o.rotation);
        break;
    }
    default:
        break;
    }
    addBool(t.propVisible, QStringLiteral("Visible"), o.visible);
}

} // namespace report
