#include "CachedIconStyle.h"

#include <QApplication>
#include <QWidget>

CachedIconStyle::CachedIconStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

void CachedIconStyle::install()
{
    QStyle *current = QApplication::style();
    if (!current || qobject_cast<CachedIconStyle *>(current))
        return;
    QApplication::setStyle(new CachedIconStyle(current->name()));
}

QIcon CachedIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                    const QWidget *widget) const
{
    // An icon asked for with an option may depend on it; those are not kept. Nor are icons
    // of right-to-left widgets, which some styles mirror.
    if (option || (widget && widget->isRightToLeft()))
        return QProxyStyle::standardIcon(icon, option, widget);
    const auto found = FIcons.constFind(int(icon));
    if (found != FIcons.cend())
        return *found;
    return *FIcons.insert(int(icon), QProxyStyle::standardIcon(icon, option, widget));
}
