#include "HtmlMarkup.h"

#include <charconv>
#include <cmath>

namespace report::html {

void appendNumber(QByteArray &out, double value)
{
    if (!std::isfinite(value))
        value = 0;
    char buf[48];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    char *end = result.ptr;
    if (result.ec != std::errc()) {
        out += '0';
        return;
    }
    while (end > buf && end[-1] == '0')
        --end;
    if (end > buf && end[-1] == '.')
        --end;
    // "-0.0004" rounds to "-0".
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
        out += '0';
        return;
    }
    out.append(buf, end - buf);
}

void appendColor(QByteArray &out, QRgb color)
{
    static const char digits[] = "0123456789abcdef";
    if (qAlpha(color) == 255) {
        const int parts[3] = {qRed(color), qGreen(color), qBlue(color)};
        out += '#';
        for (int p : parts) {
            out += digits[p >> 4];
            out += digits[p & 15];
        }
        return;
    }
    out += "rgba(";
    out += QByteArray::number(qRed(color));
    out += ',';
    out += QByteArray::number(qGreen(color));
    out += ',';
    out += QByteArray::number(qBlue(color));
    out += ',';
    appendNumber(out, qAlpha(color) / 255.0);
    out += ')';
}

void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7f)
                out += ' ';
            else
                out += c;
        }
    }
}

void appendCssString(QByteArray &out, const QString &text)
{
    static const char digits[] = "0123456789abcdef";
    out += '"';
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_' || c == '.';
        if (plain) {
            out += c;
            continue;
        }
        // Anything else as a hexadecimal escape; the blank ends the escape.
        out += '\\';
        if (u >= 16)
            out += digits[u >> 4];
        out += digits[u & 15];
        out += ' ';
    }
    out += '"';
}

} // namespace report::html
