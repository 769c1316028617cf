#include "ImageToolbar.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

QToolButton *toolButton(QWidget *parent, const char *name, const QIcon &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(26, 26);
    button->setIconSize(QSize(24, 24));
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

ImageToolbar::ImageToolbar(QWidget *parent, const QList<QIcon> &icons) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBar"));
    // Drawn over the picture, so it needs a background of its own.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    const auto icon = [&icons](int index) {
        return index < icons.size() ? icons.at(index) : QIcon();
    };
    // The hints come from the picture field, in the interface language.
    FOpen = toolButton(this, "ToolButtonOpen", icon(0));
    FSave = toolButton(this, "ToolButtonSave", icon(1));
    FDelete = toolButton(this, "ToolButtonDelete", icon(2));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FOpen);
    layout->addWidget(FSave);
    layout->addWidget(FDelete);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

void ImageToolbar::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit mouseLeft();
}
