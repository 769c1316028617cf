#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <limits>
#include <vector>

// The record ids of a grid's rows, entry i for data row i + 1. A search brings a million of
// them, so they are kept as integers, eight bytes a row, not as a string each. What a fill
// gave is still what reads back: an entry whose text the integer would not give again
// ("007", "x", a text key of a designer's statement) keeps its text beside the integers,
// so at() returns every entry exactly as it came. An empty text (a NULL id) costs nothing.
class GridIds
{
public:
    GridIds() = default;
    // A list of texts, entry by entry; implicit, so that a list can be assigned.
    GridIds(const QStringList &texts);

    qsizetype size() const { return qsizetype(FValues.size()); }
    bool isEmpty() const { return FValues.empty(); }
    void clear();
    void reserve(qsizetype count) { FValues.reserve(size_t(count)); }

    void append(qint64 id);
    void append(QStringView text);
    // The same from UTF-8 bytes as the database hands them over (null: NULL).
    void appendUtf8(const char *text, int length);
    // Every entry of other after those already here; other is left empty.
    void appendAll(GridIds &&other);

    // The entry as text; empty outside the list.
    QString at(qsizetype i) const;
    // The entry read as a whole number of 32 bits, as QString::toInt() reads its text; -1
    // when it is none (or outside the list).
    int toInt(qsizetype i) const;
    // The same for 64 bits, as QString::toLongLong() reads it; ok tells whether it is one.
    qint64 toLongLong(qsizetype i, bool *ok) const;

    // Entries past the end are empty texts; entries beyond count are dropped.
    void resize(qsizetype count);
    // Entry i becomes what entry order[i] was; order holds each of the first entries once
    // (those after them stay).
    void permute(const std::vector<quint32> &order);

    QStringList toStringList() const;
    bool operator==(const GridIds &other) const { return toStringList() == other.toStringList(); }
    bool operator==(const QStringList &texts) const;

private:
    // Values at the very bottom of the range stand for texts: the lowest for an empty one,
    // the next ones for FTexts[value - TextBase - 1]. A true id down there (none a person
    // would ever meet) is kept as its text.
    static constexpr qint64 TextBase = std::numeric_limits<qint64>::min();
    static constexpr qint64 TextLimit = TextBase + (qint64(1) << 40);
    static bool isText(qint64 value) { return value < TextLimit; }
    void appendText(QString text);
    const QString *textOf(qint64 value) const;

    std::vector<qint64> FValues;
    std::vector<QString> FTexts;
};
