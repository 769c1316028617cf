#include "LabelCaptions.h"

#include "platform/FormBase.h"

#include <QLabel>

namespace {

QString windowsCaptionAsRichText(const QString &caption)
{
    QString html;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            html += QString(caption[i]).toHtmlEscaped();
            continue;
        }
        if (++i >= caption.size())
            break; // a trailing "&" marks nothing
        const QString letter = QString(caption[i]).toHtmlEscaped();
        html += caption[i] == u'&' ? letter : QStringLiteral("<u>%1</u>").arg(letter);
    }
    // Blanks and line breaks stay as the caption has them, as in a plain label.
    return QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(html);
}

} // namespace

void ShowFreeLabelCaptions(FormBase &form)
{
    for (QObject *component : form.components()) {
        auto *label = qobject_cast<QLabel *>(component);
        if (!label || label->buddy() || !label->text().contains(u'&'))
            continue;
        label->setTextFormat(Qt::RichText);
        label->setText(windowsCaptionAsRichText(label->text()));
    }
}
