#include "DateTimeText.h"

namespace {

// Reads a text of UTF-16 code units or of UTF-8 bytes alike: only ASCII characters matter
// to the rules, and no byte of a longer UTF-8 sequence is one.
template <typename Unit> class DateTimeReader
{
public:
    DateTimeReader(const Unit *text, qsizetype length) : FText(text), FEnd(length)
    {
        while (FPos < FEnd && isBlank(FText[FPos]))
            ++FPos;
        while (FEnd > FPos && isBlank(FText[FEnd - 1]))
            --FEnd;
    }

    std::optional<DateTimeFields> read()
    {
        DateTimeFields f;
        const std::optional<bool> asWritten = readAsWritten(f);
        if (!(asWritten ? *asWritten : readDate(f)))
            return std::nullopt;
        if (!QDate::isValid(f.year, f.month, f.day) || f.hour > 23 || f.minute > 59 ||
            f.second > 59)
            return std::nullopt;
        return f;
    }

private:
    static bool isBlank(Unit c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool isDigit(Unit c) { return c >= '0' && c <= '9'; }
    bool at(char c) const { return FPos < FEnd && FText[FPos] == Unit(c); }
    int digit(qsizetype i) const { return int(FText[i] - '0'); }

    // One to maxDigits decimal digits.
    bool readNumber(int maxDigits, int *value)
    {
        const qsizetype start = FPos;
        int v = 0;
        while (FPos < FEnd && FPos - start < maxDigits && isDigit(FText[FPos]))
            v = v * 10 + digit(FPos++);
        *value = v;
        return FPos > start;
    }

    // A text that begins as the engine writes them, "yyyy-mm-dd hh:nn:ss", read at its fixed
    // places (nearly every stored text, a million times in a large grid's fill): whether it
    // is a date/time. None when it does not begin so; the general rules then read it.
    std::optional<bool> readAsWritten(DateTimeFields &f)
    {
        const qsizetype p = FPos;
        if (FEnd - p < 19 || FText[p + 4] != '-' || FText[p + 7] != '-' || FText[p + 10] != ' ' ||
            FText[p + 13] != ':' || FText[p + 16] != ':')
            return std::nullopt;
        for (const int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
            if (!isDigit(FText[p + i]))
                return std::nullopt;
        const auto two = [&](int i) { return digit(p + i) * 10 + digit(p + i + 1); };
        f.year = two(0) * 100 + two(2);
        f.month = two(5);
        f.day = two(8);
        f.hour = two(11);
        f.minute = two(14);
        f.second = two(17);
        FPos = p + 19;
        return readFraction(f) && FPos == FEnd;
    }

    bool readDate(DateTimeFields &f)
    {
        const qsizetype start = FPos;
        if (!readNumber(4, &f.year))
            return false;
        if (!at('-')) {
            // A time of day alone.
            FPos = start;
            f.year = ZeroDate().year();
            f.month = ZeroDate().month();
            f.day = ZeroDate().day();
            return readTime(f, false) && FPos == FEnd;
        }
        ++FPos;
        if (!readNumber(2, &f.month) || !at('-'))
            return false;
        ++FPos;
        if (!readNumber(2, &f.day))
            return false;
        if (FPos == FEnd)
            return true;
        if (!at(' '))
            return false;
        while (at(' '))
            ++FPos;
        return readTime(f, true) && FPos == FEnd;
    }

    bool readTime(DateTimeFields &f, bool hoursAlone)
    {
        if (!readNumber(2, &f.hour))
            return false;
        if (!at(':'))
            return hoursAlone;
        ++FPos;
        if (!readNumber(2, &f.minute))
            return false;
        if (!at(':'))
            return true;
        ++FPos;
        return readNumber(2, &f.second) && readFraction(f);
    }

    bool readFraction(DateTimeFields &f)
    {
        if (!at('.') && !at(','))
            return true;
        const bool milliseconds = at('.');
        ++FPos;
        const qsizetype start = FPos;
        int value = 0;
        while (FPos < FEnd && isDigit(FText[FPos])) {
            if (FPos - start < 3)
                value = value * 10 + digit(FPos);
            ++FPos;
        }
        const qsizetype digits = FPos - start;
        if (digits == 0)
            return false;
        for (qsizetype d = digits; d < 3; ++d)
            value *= 10;
        f.millisecond = milliseconds ? value : 0;
        return true;
    }

    const Unit *FText;
    qsizetype FPos = 0;
    qsizetype FEnd;
};

} // namespace

std::optional<DateTimeFields> ReadDateTimeFields(QStringView text)
{
    return DateTimeReader<char16_t>(text.utf16(), text.size()).read();
}

std::optional<DateTimeFields> ReadDateTimeFields(const char *utf8, qsizetype length)
{
    if (!utf8)
        return std::nullopt;
    return DateTimeReader<unsigned char>(reinterpret_cast<const unsigned char *>(utf8), length)
        .read();
}

std::optional<QDateTime> ReadDateTimeText(QStringView text)
{
    const std::optional<DateTimeFields> f = ReadDateTimeFields(text);
    if (!f)
        return std::nullopt;
    return QDateTime(f->date(), f->time(), Qt::UTC);
}
