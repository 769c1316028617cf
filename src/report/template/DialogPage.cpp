#include "DialogPage.h"

#include "report/template/ReportModel.h"

#include <QDomDocument>
#include <QHash>

namespace report {

namespace {

DialogControlKind kindOf(const QString &tag)
{
    static const QHash<QString, DialogControlKind> kinds = {
        {QStringLiteral("TfrxLabelControl"), DialogControlKind::Label},
        {QStringLiteral("TfrxEditControl"), DialogControlKind::Edit},
        {QStringLiteral("TfrxMemoControl"), DialogControlKind::Memo},
        {QStringLiteral("TfrxComboBoxControl"), DialogControlKind::ComboBox},
        {QStringLiteral("TfrxCheckBoxControl"), DialogControlKind::CheckBox},
        {QStringLiteral("TfrxRadioButtonControl"), DialogControlKind::RadioButton},
        {QStringLiteral("TfrxListBoxControl"), DialogControlKind::ListBox},
        {QStringLiteral("TfrxDateEditControl"), DialogControlKind::DateEdit},
        {QStringLiteral("TfrxButtonControl"), DialogControlKind::Button},
        {QStringLiteral("TfrxBitBtnControl"), DialogControlKind::Button},
        {QStringLiteral("TfrxGroupBoxControl"), DialogControlKind::GroupBox},
        {QStringLiteral("TfrxPanelControl"), DialogControlKind::GroupBox},
    };
    return kinds.value(tag, DialogControlKind::Other);
}

ReportAttributes attributesOf(const QDomElement &e)
{
    ReportAttributes a;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attr = map.item(i).toAttr();
        a.set(attr.name(), attr.value());
    }
    return a;
}

// `Items.Text` and `Lines.Text` hold their lines joined by CR LF.
QStringList lines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t.split(u'\n');
}

int modalResultOf(const QString &text)
{
    // Written as a number, or by name in some versions.
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok)
        return n;
    if (text.compare(QLatin1String("mrOk"), Qt::CaseInsensitive) == 0)
        return kModalOk;
    if (text.compare(QLatin1String("mrCancel"), Qt::CaseInsensitive) == 0)
        return kModalCancel;
    return 0;
}

DialogControl readControl(const QDomElement &e, int depth)
{
    DialogControl c;
    c.className = e.tagName();
    c.kind = kindOf(c.className);
    const ReportAttributes a = attributesOf(e);
    c.name = a.value(QStringLiteral("Name"));
    c.left = a.number(QStringLiteral("Left"), 0);
    c.top = a.number(QStringLiteral("Top"), 0);
    c.width = a.number(QStringLiteral("Width"), 0);
    c.height = a.number(QStringLiteral("Height"), 0);
    c.visible = a.boolean(QStringLiteral("Visible"), true);
    c.caption = a.value(QStringLiteral("Caption"));
    c.text = a.value(QStringLiteral("Text"), a.value(QStringLiteral("Lines.Text")));
    c.items = lines(a.value(QStringLiteral("Items.Text")));
    c.itemIndex = int(a.integer(QStringLiteral("ItemIndex"), -1));
    c.checked = a.boolean(QStringLiteral("Checked"), false);
    c.date = a.number(QStringLiteral("Date"), 0);
    c.modalResult = modalResultOf(a.value(QStringLiteral("ModalResult")));
    if (c.kind == DialogControlKind::ComboBox && c.text.isEmpty() && c.itemIndex >= 0 &&
        c.itemIndex < c.items.size())
        c.text = c.items[c.itemIndex];
    if (depth < 16)
        for (QDomElement child = e.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            c.children.push_back(readControl(child, depth + 1));
    return c;
}

} // namespace

DialogPage readDialogPage(const QString &xml)
{
    DialogPage page;
    QDomDocument doc;
    if (!doc.setContent(xml))
        return page;
    const QDomElement root = doc.documentElement();
    const ReportAttributes a = attributesOf(root);
    page.name = a.value(QStringLiteral("Name"));
    page.caption = a.value(QStringLiteral("Caption"), page.name);
    page.width = a.number(QStringLiteral("Width"), 0);
    page.height = a.number(QStringLiteral("Height"), 0);
    // Old versions give the inner size.
    if (page.width <= 0)
        page.width = a.number(QStringLiteral("ClientWidth"), 300);
    if (page.height <= 0)
        page.height = a.number(QStringLiteral("ClientHeight"), 200);
    for (QDomElement child = root.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        page.controls.push_back(readControl(child, 0));
    return page;
}

std::vector<DialogPage> dialogPagesOf(const ReportTemplate &report)
{
    std::vector<DialogPage> pages;
    for (const KeptElement &k : report.kept)
        if (k.xml.startsWith(QLatin1String("<TfrxDialogPage")))
            pages.push_back(readDialogPage(k.xml));
    return pages;
}

} // namespace report
