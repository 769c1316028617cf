#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The application's style, with its standard icons made once. Styles decode a standard
// icon's pictures afresh at every request, and every calendar asks for its two arrows as
// it is made: a project with hundreds of date fields paid for the same pictures hundreds
// of times. Everything else goes to the style unchanged.
class CachedIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit CachedIconStyle(const QString &baseKey);

    // Puts the cache in front of the application's style, once; later calls do nothing.
    static void install();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> FIcons;
};
