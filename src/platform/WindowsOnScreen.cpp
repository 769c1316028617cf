#include "WindowsOnScreen.h"

#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool isPlacedWindow(const QWidget &widget)
{
    if (!widget.isWindow())
        return false;
    // Menus, tooltips and combo box lists place themselves beside what opened them.
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

} // namespace

WindowsOnScreen::WindowsOnScreen(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

WindowsOnScreen::~WindowsOnScreen()
{
    setActive(false);
}

void WindowsOnScreen::setActive(bool active)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    application->removeEventFilter(this);
    m_unframed.clear();
    if (active)
        application->installEventFilter(this);
}

bool WindowsOnScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Placed when it first appears, not as it is shown: a filter sees the show before the
    // window does, and a dialog that is moved then no longer centres itself over its parent
    // (it takes the move for one the program asked for).
    if (event->type() == QEvent::Show) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && isPlacedWindow(*widget) && !m_unframed.contains(widget))
            m_unframed.append(widget);
    } else if (event->type() == QEvent::Expose && !m_unframed.isEmpty()) {
        auto *window = qobject_cast<QWindow *>(watched);
        if (window && window->isExposed()) {
            for (qsizetype i = 0; i < m_unframed.size(); ++i) {
                QWidget *widget = m_unframed[i];
                if (!widget) {
                    m_unframed.removeAt(i--);
                } else if (widget->windowHandle() == window) {
                    m_unframed.removeAt(i);
                    KeepOnScreen(*widget);
                    break;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
