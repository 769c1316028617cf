#include "ElementBuilders.h"

#include "FormAttributes.h"
#include "platform/Anchors.h"
#include "platform/FormBase.h"
#include "platform/VclColor.h"

#include <QWidget>

namespace ElementSteps {

void registerComponent(const BuildContext &context, QWidget *control, const QDomElement &element)
{
    control->setObjectName(element.attribute(QStringLiteral("Name")));
    try {
        context.form.addComponent(control);
    } catch (...) {
        delete control;
        throw;
    }
}

void bounds(QWidget *control, const QDomElement &element, bool readWidth, bool readHeight)
{
    using FormAttributes::integer;
    const int left = integer(element, QStringLiteral("Left"), 0);
    const int top = integer(element, QStringLiteral("Top"), 0);
    const int width = readWidth ? integer(element, QStringLiteral("Width"), 0) : control->width();
    const int height =
        readHeight ? integer(element, QStringLiteral("Height"), 0) : control->height();
    control->setGeometry(left, top, qMax(0, width), qMax(0, height));
}

void anchors(QWidget *control, const QDomElement &element)
{
    const QString code = element.attribute(QStringLiteral("dbAnchors"));
    // Only a four-character code says anything; otherwise the control keeps left and top.
    if (code.size() != 4)
        return;
    Anchors a;
    a.left = code.at(0) == u'2';
    a.top = code.at(1) == u'2';
    a.right = code.at(2) == u'2';
    a.bottom = code.at(3) == u'2';
    AnchorLayout::setAnchors(control, a);
}

void inputColor(QWidget *control, const QDomElement &element)
{
    const int value = FormAttributes::integer(element, QStringLiteral("Color"), -16777211);
    // The window colour is what an input control has anyway; only a real colour is set,
    // so the style's own look stays.
    if (value == -16777211)
        return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, vclColor(value, palette));
    control->setPalette(palette);
}

QString translatedFilter(const QString &text, const QStringList &allowed)
{
    QString op = text;
    op.replace(u'(', u'<');
    op.replace(u')', u'>');
    return allowed.contains(op) ? op : QStringLiteral("=");
}

QString calendarFilter(const QString &text)
{
    static const QStringList allowed = {QStringLiteral("="), QStringLiteral(">"),
                                        QStringLiteral(">="), QStringLiteral("<"),
                                        QStringLiteral("<=")};
    return allowed.contains(text) ? text : QStringLiteral("=");
}

} // namespace ElementSteps
