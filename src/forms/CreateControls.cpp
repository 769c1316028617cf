#include "ElementBuilders.h"
#include "FormAttributes.h"
#include "LoadForms.h"
#include "TabOrder.h"
#include "platform/FormBase.h"
#include "platform/VclColor.h"

#include <QDomElement>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {

const ElementKind kKinds[] = {
    {"TdbButton", buildButton, true, true},
    {"TdbEdit", buildEdit, true, true},
    {"TdbEditCount", buildEditCount, true, true},
    {"TdbMemo", buildMemo, true, true},
    {"TdbCheckBox", buildCheckBox, true, true},
    {"TdbDateTimePicker", buildDateTimePicker, true, true},
    {"TdbMonthCalendar", buildMonthCalendar, false, true},
    {"TdbComboBox", buildComboBox, true, true},
    {"TdbStringGrid", buildStringGrid, true, true},
    {"TdbLabel", buildLabel, true, false},
    {"TdbPanel", buildPanel, false, true},
    {"TdbGroupBox", buildGroupBox, true, true},
    {"TdbPageControl", buildPageControl, true, true},
    {"TdbTabSheet", buildTabSheet, false, false},
    {"TdbImage", buildImage, false, false},
    {"TdbImageDataBase", buildImageDataBase, false, false},
    {"TdbFileToDatabase", buildFileToDatabase, true, true},
};

// Size, colour and style are always set, so a control without font attributes gets 8-point
// black regular text in the face it has from its container (a label from the default).
void applyFont(QWidget *control, const QDomElement &e)
{
    using FormAttributes::integer;
    QFont font = control->font();
    const QString face = e.attribute(QStringLiteral("FontName"));
    if (!face.isEmpty())
        font.setFamily(face);
    const int size = integer(e, QStringLiteral("FontSize"), 8);
    if (size > 0)
        font.setPointSize(size);
    const int style = integer(e, QStringLiteral("FontStyle"), 0) & 0xff;
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    control->setFont(font);

    QPalette palette = control->palette();
    const QColor color = vclColor(integer(e, QStringLiteral("FontColor"), 0), palette);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, color);
    control->setPalette(palette);
    if (auto *label = qobject_cast<QLabel *>(control))
        label->adjustSize();
}

void applyTabStop(QWidget *control, const QDomElement &e)
{
    QWidget *target = control->focusProxy() ? control->focusProxy() : control;
    const bool tabStop = FormAttributes::boolean(e, QStringLiteral("TabStop"));
    const Qt::FocusPolicy policy = target->focusPolicy();
    if (tabStop)
        target->setFocusPolicy(Qt::StrongFocus);
    else
        target->setFocusPolicy(policy & Qt::ClickFocus ? Qt::ClickFocus : Qt::NoFocus);
    // A control made of parts (a picker's check box beside its edit) is one control to the
    // designer: out of the tab order, none of its parts may take a Tab stop either.
    if (!tabStop && control->focusProxy()) {
        const QList<QWidget *> parts = control->findChildren<QWidget *>();
        for (QWidget *part : parts)
            if (part != target && (part->focusPolicy() & Qt::TabFocus))
                part->setFocusPolicy(part->focusPolicy() & Qt::ClickFocus ? Qt::ClickFocus
                                                                          : Qt::NoFocus);
    }
}

// The windowed controls that sit directly in a container: a page control's pages, or the
// form's components whose parent is the container.
QList<QWidget *> directControls(FormBase &form, QWidget *container)
{
    QList<QWidget *> controls;
    if (auto *pages = qobject_cast<QTabWidget *>(container)) {
        for (int i = 0; i < pages->count(); ++i)
            controls.append(pages->widget(i));
        return controls;
    }
    for (QObject *component : form.components())
        if (auto *w = qobject_cast<QWidget *>(component); w && w->parentWidget() == container)
            controls.append(w);
    return controls;
}

bool sitsDirectlyIn(QWidget *control, QWidget *container)
{
    if (auto *pages = qobject_cast<QTabWidget *>(container))
        return pages->indexOf(control) >= 0;
    return control->parentWidget() == container;
}

void buildContainer(const BuildContext &context, const QDomElement &element)
{
    std::vector<TabOrderEntry> tabList;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const ElementKind *kind = findElementKind(child.tagName());
        QWidget *control = kind ? kind->build(context, child) : nullptr;
        if (control && kind->fontPass)
            applyFont(control, child);
        // Shown once placed: a control added to a container already on screen stays hidden
        // unless told, and showing it before its bounds are set would size it twice. A tab
        // sheet's page control decides when it shows.
        if (control && !qobject_cast<QStackedWidget *>(control->parentWidget()))
            control->show();
        if (control && kind->tabPass) {
            applyTabStop(control, child);
            tabList.push_back(
                {child.attribute(QStringLiteral("TabOrder")), control->objectName(), control});
        }
        // The element's own children go into the control of its name, found among those
        // placed directly in this container, before the next sibling is read.
        const QString name = child.attribute(QStringLiteral("Name"));
        if (name.isEmpty())
            continue;
        QWidget *target = nullptr;
        if (control && sitsDirectlyIn(control, context.container)) {
            // Names are unique on the form, so the control just built is the one its name
            // finds; looking it up would scan the whole form for every element.
            target = control;
        } else {
            for (QWidget *candidate : directControls(context.form, context.container)) {
                if (candidate->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                    target = candidate;
                    break;
                }
            }
        }
        if (target) {
            BuildContext inner = context;
            inner.container = target;
            buildContainer(inner, child);
        }
    }
    AssignTabOrder(context.form, tabList);
}

} // namespace

const ElementKind *findElementKind(const QString &tag)
{
    for (const ElementKind &kind : kKinds)
        if (tag == QLatin1String(kind.tag))
            return &kind;
    return nullptr;
}

void CreateControls(FormBase &form, const QDomElement &element, FormEvents &events,
                    const ControlImages &images)
{
    const BuildContext context{form, form.clientArea(), events, form.project(), images};
    buildContainer(context, element);
}
