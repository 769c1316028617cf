#include "Accessibility.h"

#include "controls/TdbDateTimePicker.h"
#include "platform/FormBase.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <private/qwidget_p.h>

#include <algorithm>
#include <limits>

namespace {

// Gives a widget its spoken name and description. Announcing a change makes the widget's
// accessibility interface on the spot, listener or not: with no assistive tool listening,
// a project's thousands of controls would each get one that nobody asks for, and free it
// again at the end. So the texts are then only stored, where the interface a tool asks
// for later reads them; while a tool listens, the change is announced as usual.
void setSpokenTexts(QWidget *widget, const QString &name, const QString *description = nullptr)
{
    if (QAccessible::isActive()) {
        widget->setAccessibleName(name);
        if (description)
            widget->setAccessibleDescription(*description);
        return;
    }
    QWidgetPrivate *stored = QWidgetPrivate::get(widget);
    stored->accessibleName = name;
    if (description)
        stored->accessibleDescription = *description;
}

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QChar(1), u'&');
    return text.simplified();
}

QString ownCaption(QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return withoutMnemonic(button->text());
    if (auto *box = qobject_cast<QGroupBox *>(control))
        return withoutMnemonic(box->title());
    if (auto *label = qobject_cast<QLabel *>(control))
        return withoutMnemonic(label->text());
    if (auto *pages = qobject_cast<QTabWidget *>(
            control->parentWidget() ? control->parentWidget()->parentWidget() : nullptr)) {
        const int index = pages->indexOf(control);
        if (index >= 0)
            return withoutMnemonic(pages->tabText(index));
    }
    return QString();
}

// Whether a control stands in the gap between a label and the control it might name: a
// label then names that nearer control, as a reader's eye would take it, not ours.
bool gapIsBlocked(const QRect &gap, const QWidget *label, const QWidget *control,
                  const QList<QWidget *> &siblings)
{
    if (gap.isEmpty())
        return false;
    for (const QWidget *other : siblings)
        if (other != label && other != control && !other->isHidden() &&
            other->geometry().intersects(gap))
            return true;
    return false;
}

// The label to the left on the same line wins; otherwise the nearest one just above that
// overlaps the control horizontally. Only the nearest candidate of each kind is taken, and
// only with nothing between: a label further off belongs to the controls beside it.
QLabel *nearestLabel(QWidget *control, const QList<QLabel *> &labels,
                     const QList<QWidget *> &siblings)
{
    const QRect r = control->geometry();
    QLabel *left = nullptr;
    int leftDistance = std::numeric_limits<int>::max();
    for (QLabel *label : labels) {
        const QRect l = label->geometry();
        const bool sameLine =
            l.top() <= r.center().y() && l.bottom() >= r.top() && l.right() <= r.left() + 2;
        if (sameLine && r.left() - l.right() < leftDistance) {
            left = label;
            leftDistance = r.left() - l.right();
        }
    }
    if (left) {
        const QRect l = left->geometry();
        const QRect gap(QPoint(l.right() + 1, std::max(l.top(), r.top())),
                        QPoint(r.left() - 1, std::min(l.bottom(), r.bottom())));
        if (!gapIsBlocked(gap, left, control, siblings))
            return left;
    }
    QLabel *above = nullptr;
    int aboveDistance = std::numeric_limits<int>::max();
    for (QLabel *label : labels) {
        const QRect l = label->geometry();
        const bool isAbove = l.bottom() <= r.top() + 2 && r.top() - l.bottom() <= 30 &&
                             l.left() < r.right() && l.right() > r.left() - 8;
        if (isAbove && r.top() - l.bottom() < aboveDistance) {
            above = label;
            aboveDistance = r.top() - l.bottom();
        }
    }
    if (above) {
        const QRect l = above->geometry();
        const QRect gap(QPoint(std::max(l.left(), r.left()), l.bottom() + 1),
                        QPoint(std::min(l.right(), r.right()), r.top() - 1));
        if (!gapIsBlocked(gap, above, control, siblings))
            return above;
    }
    return nullptr;
}

// A composite control takes the focus in its inner parts; each part a screen reader can
// land on speaks the control's name, or the user hears a bare "spin button".
void nameInnerParts(QWidget *control, const QString &spoken)
{
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(control)) {
        setSpokenTexts(picker->editor(), spoken);
        setSpokenTexts(picker->checkBox(), spoken);
    }
}

} // namespace

void NameControlsForAccessibility(FormBase &form)
{
    // Labels and the other controls by the container they sit in: a label speaks only for
    // a control of its own container.
    QHash<QWidget *, QList<QLabel *>> labelsOf;
    QHash<QWidget *, QList<QWidget *>> controlsOf;
    for (QObject *component : form.components()) {
        auto *widget = qobject_cast<QWidget *>(component);
        if (!widget)
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (!label->text().isEmpty())
                labelsOf[label->parentWidget()].append(label);
        } else {
            controlsOf[widget->parentWidget()].append(widget);
        }
    }

    for (QObject *component : form.components()) {
        auto *control = qobject_cast<QWidget *>(component);
        if (!control)
            continue;
        const QString name = control->objectName();
        QString spoken = ownCaption(control);
        if (spoken.isEmpty() && !qobject_cast<QLabel *>(control)) {
            QWidget *container = control->parentWidget();
            if (QLabel *label =
                    nearestLabel(control, labelsOf.value(container), controlsOf.value(container))) {
                spoken = withoutMnemonic(label->text());
                if (!label->buddy())
                    label->setBuddy(control);
            }
        }
        if (spoken.isEmpty())
            spoken = name;
        setSpokenTexts(control, spoken, &name);
        nameInnerParts(control, spoken);
    }
}
