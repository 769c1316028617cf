#include "FormBase.h"

#include <QGuiApplication>
#include <QScreen>

#include "EngineError.h"

#include <QKeyEvent>
#include <QObject>
#include <QPushButton>
#include <QWidget>

QString FormBase::name() const
{
    return const_cast<FormBase *>(this)->widget()->objectName();
}

bool FormBase::isValidIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

void FormBase::addComponent(QObject *component)
{
    const QString componentName = component->objectName();
    if (!componentName.isEmpty()) {
        if (!isValidIdentifier(componentName))
            throw EngineError(QStringLiteral("Component name \"%1\" on form %2 is not a valid "
                                             "identifier")
                                  .arg(componentName, name()));
        if (findComponent(componentName))
            throw EngineError(QStringLiteral("A component named %1 already exists on form %2")
                                  .arg(componentName, name()));
    }
    m_components.append(component);
    if (!componentName.isEmpty())
        m_byName.insert(componentName.toCaseFolded(), component);
}

void FormBase::removeComponent(QObject *component)
{
    m_components.removeAll(component);
    const QString key = component->objectName().toCaseFolded();
    if (m_byName.value(key) == component)
        m_byName.remove(key);
}

QObject *FormBase::findComponent(const QString &componentName) const
{
    if (componentName.isEmpty())
        return nullptr;
    return m_byName.value(componentName.toCaseFolded(), nullptr);
}

FormBase *FormBase::ownerOf(const QObject *control)
{
    for (QObject *o = control ? control->parent() : nullptr; o; o = o->parent())
        if (auto *form = dynamic_cast<FormBase *>(o))
            return form;
    return nullptr;
}

void FormBase::setClientSize(int width, int height)
{
    QWidget *w = widget();
    if (m_sizeable) {
        w->setMinimumSize(SizeableMinimum(QSize(width, height), *w));
        w->resize(width, height);
    } else {
        w->setFixedSize(width, height);
    }
}

QSize FormBase::SizeableMinimum(const QSize &designSize, const QWidget &window)
{
    // Anchored controls move and stretch with the form, so below the size it was designed
    // at they would slide over each other; the design size is the least a user can make
    // it, unless that does not fit the screen.
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return designSize;
    return designSize.boundedTo(screen->availableSize());
}

void FormBase::setSizeable(bool sizeable)
{
    m_sizeable = sizeable;
    QWidget *w = widget();
    const bool visible = w->isVisible();
    Qt::WindowFlags flags = (w->windowFlags() & Qt::WindowType_Mask) | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (sizeable) {
        flags |= Qt::WindowMaximizeButtonHint;
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        w->setFixedSize(w->size());
    }
    w->setWindowFlags(flags);
    if (visible)
        w->show();
}

bool FormBase::handleFormKey(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier &&
        defaultButton && defaultButton->isVisible() && defaultButton->isEnabled()) {
        defaultButton->click();
        return true;
    }
    if (key == Qt::Key_Escape && cancelButton && cancelButton->isVisible() &&
        cancelButton->isEnabled()) {
        cancelButton->click();
        return true;
    }
    return false;
}

void FormBase::showModal()
{
    widget()->show();
}
