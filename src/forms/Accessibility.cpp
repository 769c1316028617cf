#include "Accessibility.h"

#include "platform/FormBase.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <limits>

namespace {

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
    if (auto *pages = qobject_cast<QTabWidget *>(control->parentWidget()
                                                     ? control->parentWidget()->parentWidget()
                                                     : nullptr)) {
        const int index = pages->indexOf(control);
        if (index >= 0)
            return withoutMnemonic(pages->tabText(index));
    }
    return QString();
}

// The label to the left on the same line wins; otherwise the nearest one just above that
// overlaps the control horizontally.
QLabel *nearestLabel(QWidget *control, const QList<QLabel *> &labels)
{
    const QRect r = control->geometry();
    QLabel *best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (QLabel *label : labels) {
        const QRect l = label->geometry();
        const bool sameLine = l.top() <= r.center().y() && l.bottom() >= r.top()
                              && l.right() <= r.left() + 2;
        if (sameLine && r.left() - l.right() < bestDistance) {
            best = label;
            bestDistance = r.left() - l.right();
        }
    }
    if (best)
        return best;
    for (QLabel *label : labels) {
        const QRect l = label->geometry();
        const bool above = l.bottom() <= r.top() + 2 && r.top() - l.bottom() <= 30
                           && l.left() < r.right() && l.right() > r.left() - 8;
        if (above && r.top() - l.bottom() < bestDistance) {
            best = label;
            bestDistance = r.top() - l.bottom();
        }
    }
    return best;
}

} // namespace

void NameControlsForAccessibility(FormBase &form)
{
    QHash<QWidget *, QList<QLabel *>> labelsOf;
    for (QObject *component : form.components())
        if (auto *label = qobject_cast<QLabel *>(component); label && !label->text().isEmpty())
            labelsOf[label->parentWidget()].append(label);

    for (QObject *component : form.components()) {
        auto *control = qobject_cast<QWidget *>(component);
        if (!control)
            continue;
        const QString name = control->objectName();
        control->setAccessibleDescription(name);
        QString spoken = ownCaption(control);
        if (spoken.isEmpty() && !qobject_cast<QLabel *>(control)) {
            if (QLabel *label = nearestLabel(control, labelsOf.value(control->parentWidget()))) {
                spoken = withoutMnemonic(label->text());
                if (!label->buddy())
                    label->setBuddy(control);
            }
        }
        control->setAccessibleName(spoken.isEmpty() ? name : spoken);
    }
}
