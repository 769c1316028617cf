#include "TabOrder.h"

#include "FormAttributes.h"
#include "controls/ControlValue.h"
#include "platform/FormBase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

const char *const kTabIndexProperty = "_vantrel_tab_index";

int tabNumber(const QString &text)
{
    int value;
    return FormAttributes::parseInteger(text, &value) ? value : 999;
}

void visit(QWidget *container, QList<QPointer<QWidget>> &order)
{
    if (auto *pages = qobject_cast<QTabWidget *>(container)) {
        for (int i = 0; i < pages->count(); ++i) {
            order.append(pages->widget(i));
            visit(pages->widget(i), order);
        }
        return;
    }
    QList<QWidget *> children;
    for (QObject *child : container->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && w->property(kTabIndexProperty).isValid())
            children.append(w);
    std::stable_sort(children.begin(), children.end(), [](QWidget *a, QWidget *b) {
        return a->property(kTabIndexProperty).toInt() < b->property(kTabIndexProperty).toInt();
    });
    for (QWidget *w : children) {
        order.append(w);
        visit(w, order);
    }
}

} // namespace

int CompareTabOrder(const std::vector<TabOrderEntry> &list, int index1, int index2)
{
    const int a = tabNumber(list[size_t(index1)].tabOrder);
    const int b = tabNumber(list[size_t(index2)].tabOrder);
    return a > b ? 1 : (a < b ? -1 : 0);
}

void AssignTabOrder([[maybe_unused]] FormBase &form, std::vector<TabOrderEntry> &list)
{
    // The container's controls in creation order, then each moved to its number in turn:
    // assigning in ascending order leaves them in ascending order of their numbers.
    QList<QWidget *> order;
    for (const TabOrderEntry &entry : list)
        if (entry.control)
            order.append(entry.control);
    std::vector<int> indexes(list.size());
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = int(i);
    std::stable_sort(indexes.begin(), indexes.end(),
                     [&](int a, int b) { return CompareTabOrder(list, a, b) < 0; });
    for (int i : indexes) {
        // The entry's own control is the one its name finds on the form (names are unique
        // there), without a scan of every component for each entry.
        QWidget *control = list[size_t(i)].control;
        if (!control || !order.contains(control))
            continue;
        const int position =
            std::clamp(tabNumber(list[size_t(i)].tabOrder), 0, int(order.size()) - 1);
        order.removeOne(control);
        order.insert(position, control);
    }
    for (int i = 0; i < order.size(); ++i)
        order[i]->setProperty(kTabIndexProperty, i);
}

void ApplyFormTabOrder(FormBase &form)
{
    QList<QPointer<QWidget>> order;
    visit(form.clientArea(), order);
    form.tabOrderList = order;
    QWidget *previous = nullptr;
    for (const QPointer<QWidget> &w : order) {
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QWidget *FirstFieldInTabOrder(const FormBase &form)
{
    QWidget *window = const_cast<FormBase &>(form).widget();
    for (const QPointer<QWidget> &control : form.tabOrderList) {
        if (!control || !control->isVisibleTo(window) || !control->isEnabled() ||
            !(control->focusPolicy() & Qt::TabFocus) || !ReadControlValue(control))
            continue;
        if (auto *line = qobject_cast<QLineEdit *>(control); line && line->isReadOnly())
            continue;
        if (auto *text = qobject_cast<QPlainTextEdit *>(control); text && text->isReadOnly())
            continue;
        return control;
    }
    return nullptr;
}
