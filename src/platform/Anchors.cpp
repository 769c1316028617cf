#include "Anchors.h"

#include <QEvent>
#include <QWidget>

namespace {

const char *const kLayoutProperty = "_vantrel_anchor_layout";

// One axis: position and length of the control for the container's new length.
void placeAxis(bool nearEdge, bool farEdge, int pos, int length, int oldContainer, int newContainer,
               int *newPos, int *newLength)
{
    *newPos = pos;
    *newLength = length;
    const int farDistance = oldContainer - (pos + length);
    if (nearEdge && farEdge) {
        *newLength = qMax(0, newContainer - pos - farDistance);
    } else if (farEdge) {
        *newPos = newContainer - farDistance - length;
    } else if (!nearEdge && oldContainer > 0) {
        const int centre = pos + length / 2;
        *newPos = int(qint64(centre) * newContainer / oldContainer) - length / 2;
    }
}

} // namespace

AnchorLayout::AnchorLayout(QWidget *container) : QObject(container), m_container(container)
{
    container->installEventFilter(this);
}

AnchorLayout *AnchorLayout::of(QWidget *container)
{
    if (auto *existing = container->property(kLayoutProperty).value<AnchorLayout *>())
        return existing;
    auto *layout = new AnchorLayout(container);
    container->setProperty(kLayoutProperty, QVariant::fromValue(layout));
    return layout;
}

void AnchorLayout::setAnchors(QWidget *control, const Anchors &anchors)
{
    QWidget *container = control->parentWidget();
    if (!container)
        return;
    AnchorLayout *layout = of(container);
    const bool known = layout->m_rules.contains(control);
    layout->m_rules[control].anchors = anchors;
    if (!known)
        control->installEventFilter(layout);
    layout->record(control);
}

Anchors AnchorLayout::anchorsOf(const QWidget *control)
{
    QWidget *container = control->parentWidget();
    if (!container)
        return {};
    const AnchorLayout *layout = container->property(kLayoutProperty).value<AnchorLayout *>();
    if (!layout)
        return {};
    return layout->m_rules.value(const_cast<QWidget *>(control)).anchors;
}

void AnchorLayout::record(QWidget *control)
{
    Rule &rule = m_rules[control];
    rule.bounds = control->geometry();
    rule.container = m_container->size();
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container) {
        if (event->type() == QEvent::Resize)
            apply();
        return false;
    }
    auto *control = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // Placed by hand (or by the builder): the distances are taken anew.
        if (!m_applying && m_rules.contains(control))
            record(control);
        break;
    case QEvent::Destroy:
        m_rules.remove(control);
        break;
    default:
        break;
    }
    return false;
}

void AnchorLayout::apply()
{
    m_applying = true;
    const QSize size = m_container->size();
    for (auto it = m_rules.cbegin(); it != m_rules.cend(); ++it) {
        const Rule &rule = it.value();
        int x, width, y, height;
        placeAxis(rule.anchors.left, rule.anchors.right, rule.bounds.x(), rule.bounds.width(),
                  rule.container.width(), size.width(), &x, &width);
        placeAxis(rule.anchors.top, rule.anchors.bottom, rule.bounds.y(), rule.bounds.height(),
                  rule.container.height(), size.height(), &y, &height);
        it.key()->setGeometry(x, y, width, height);
    }
    m_applying = false;
}
