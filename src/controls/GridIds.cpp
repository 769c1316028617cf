#include "GridIds.h"

#include <algorithm>
#include <charconv>

namespace {

// The integer whose decimal text is exactly this one (no sign but a leading minus, no
// leading zero, no blank), or nothing: only then does the integer give the text back.
bool canonicalInteger(const char *text, qsizetype length, qint64 &value)
{
    if (length == 0 || length > 20)
        return false;
    const char *end = text + length;
    const char *digits = text[0] == '-' ? text + 1 : text;
    if (digits == end || *digits < '0' || *digits > '9' || (*digits == '0' && end - digits > 1))
        return false;
    if (digits != text && *digits == '0')
        return false; // "-0"
    const auto [last, error] = std::from_chars(text, end, value);
    return error == std::errc() && last == end;
}

} // namespace

GridIds::GridIds(const QStringList &texts)
{
    FValues.reserve(size_t(texts.size()));
    for (const QString &text : texts)
        append(QStringView(text));
}

void GridIds::clear()
{
    // Fresh vectors give the memory of a large fill back.
    FValues = std::vector<qint64>();
    FTexts = std::vector<QString>();
}

void GridIds::append(qint64 id)
{
    if (isText(id))
        appendText(QString::number(id));
    else
        FValues.push_back(id);
}

void GridIds::appendText(QString text)
{
    if (text.isEmpty()) {
        FValues.push_back(TextBase);
        return;
    }
    FTexts.push_back(std::move(text));
    FValues.push_back(TextBase + qint64(FTexts.size()));
}

void GridIds::append(QStringView text)
{
    char ascii[20];
    const qsizetype length = text.size();
    if (length > 0 && length <= 20) {
        bool plain = true;
        for (qsizetype i = 0; i < length && plain; ++i) {
            const char16_t c = text[i].unicode();
            plain = c < 0x80;
            ascii[i] = char(c);
        }
        qint64 value = 0;
        if (plain && canonicalInteger(ascii, length, value) && !isText(value)) {
            FValues.push_back(value);
            return;
        }
    }
    appendText(text.toString());
}

void GridIds::appendAll(GridIds &&other)
{
    if (FValues.empty() && FTexts.empty()) {
        *this = std::move(other);
        other = GridIds();
        return;
    }
    FValues.reserve(FValues.size() + other.FValues.size());
    for (const qint64 value : other.FValues) {
        if (value == TextBase || !isText(value))
            FValues.push_back(value);
        else
            appendText(std::move(other.FTexts[size_t(value - TextBase - 1)]));
    }
    other = GridIds();
}

void GridIds::appendUtf8(const char *text, int length)
{
    qint64 value = 0;
    if (text && canonicalInteger(text, length, value) && !isText(value))
        FValues.push_back(value);
    else
        appendText(text ? QString::fromUtf8(text, length) : QString());
}

const QString *GridIds::textOf(qint64 value) const
{
    return value == TextBase ? nullptr : &FTexts[size_t(value - TextBase - 1)];
}

QString GridIds::at(qsizetype i) const
{
    if (i < 0 || i >= size())
        return QString();
    const qint64 value = FValues[size_t(i)];
    if (!isText(value))
        return QString::number(value);
    const QString *text = textOf(value);
    return text ? *text : QString();
}

int GridIds::toInt(qsizetype i) const
{
    if (i < 0 || i >= size())
        return -1;
    const qint64 value = FValues[size_t(i)];
    if (!isText(value))
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                   ? int(value)
                   : -1;
    const QString *text = textOf(value);
    bool ok = false;
    const int id = text ? text->toInt(&ok, 10) : 0;
    return ok ? id : -1;
}

qint64 GridIds::toLongLong(qsizetype i, bool *ok) const
{
    *ok = false;
    if (i < 0 || i >= size())
        return 0;
    const qint64 value = FValues[size_t(i)];
    if (!isText(value)) {
        *ok = true;
        return value;
    }
    const QString *text = textOf(value);
    return text ? text->toLongLong(ok, 10) : 0;
}

void GridIds::resize(qsizetype count)
{
    // Texts of dropped entries stay in FTexts until the next clear(): only a shrinking
    // fill of irregular ids leaves any, and they go with it.
    FValues.resize(size_t(std::max<qsizetype>(count, 0)), TextBase);
}

void GridIds::permute(const std::vector<quint32> &order)
{
    if (order.size() > FValues.size())
        return;
    // Gathered in the new order: written in sequence, far quicker than moved in place.
    std::vector<qint64> values(FValues.size());
    for (size_t i = 0; i < order.size(); ++i)
        values[i] = FValues[order[i]];
    std::copy(FValues.begin() + qsizetype(order.size()), FValues.end(),
              values.begin() + qsizetype(order.size()));
    FValues = std::move(values);
}

QStringList GridIds::toStringList() const
{
    QStringList texts;
    texts.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        texts.append(at(i));
    return texts;
}

bool GridIds::operator==(const QStringList &texts) const
{
    if (texts.size() != size())
        return false;
    for (qsizetype i = 0; i < size(); ++i)
        if (at(i) != texts.at(i))
            return false;
    return true;
}
