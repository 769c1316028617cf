#include "TextOrder.h"

#include "GridModel.h"

#include <QChar>
#include <QHash>
#include <QStringView>

#include <algorithm>

namespace {

// A text case-folded code unit by code unit, as QStringView::compare() folds it when it
// ignores case: the folded texts compared unit by unit give the same order. out holds as
// many units as text.
void fold(QStringView text, std::vector<char16_t> &out)
{
    const char16_t *in = text.utf16();
    const size_t n = size_t(text.size());
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const char16_t unit = in[i];
        if (unit < 128) {
            out[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            // The compare weighs the high half as it is and the low half as the folded
            // character: the letters beyond the first plane that have a case keep their
            // high half when folded, so the low half of the folded character tells.
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, in[i + 1]));
            out[i] = unit;
            out[i + 1] = QChar::lowSurrogate(folded);
            ++i;
        } else {
            out[i] = char16_t(QChar::toCaseFolded(char32_t(unit)));
        }
    }
}

// The distinct texts of a column, each kept once, found again by their hash.
class DistinctTexts
{
public:
    DistinctTexts() : FSlots(1024, 0) {}

    // The number of text among those kept; kept first if it is new.
    quint32 indexOf(QStringView text)
    {
        const size_t hash = qHash(text);
        const size_t mask = FSlots.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const quint32 held = FSlots[slot];
            if (held == 0)
                break;
            if (FHashes[held - 1] == hash && at(held - 1) == text)
                return held - 1;
        }
        const quint32 index = quint32(FHashes.size());
        FUnits.insert(FUnits.end(), text.utf16(), text.utf16() + text.size());
        FStarts.push_back(FUnits.size());
        FHashes.push_back(hash);
        if (FHashes.size() * 2 > FSlots.size())
            grow();
        else
            place(index);
        return index;
    }

    QStringView at(quint32 index) const
    {
        return QStringView(FUnits.data() + FStarts[index],
                           qsizetype(FStarts[index + 1] - FStarts[index]));
    }
    quint32 size() const { return quint32(FHashes.size()); }

private:
    void place(quint32 index)
    {
        const size_t mask = FSlots.size() - 1;
        size_t slot = FHashes[index] & mask;
        while (FSlots[slot] != 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = index + 1;
    }
    void grow()
    {
        FSlots.assign(FSlots.size() * 2, 0);
        for (quint32 i = 0; i < size(); ++i)
            place(i);
    }

    std::vector<char16_t> FUnits;
    std::vector<size_t> FStarts{0};
    std::vector<size_t> FHashes;
    // Open addressing: the text's number plus one, 0 for a free slot.
    std::vector<quint32> FSlots;
};

// The distinct texts are sorted by the code units from a depth on, four at a time packed
// into one integer: a sort of plain integers, with only the texts that agree so far sorted
// again by the next four.
constexpr size_t Window = 4;
// Runs this short are sorted by their texts directly.
constexpr ptrdiff_t ShortRun = 16;

struct Entry
{
    quint64 units = 0;
    quint32 text = 0;
    // Units of the text from the depth on, Window + 1 for any more than Window: of two
    // texts with the same units in the window, the one that ends first is the lesser.
    quint32 left = 0;
};

bool unitsBefore(QStringView a, QStringView b)
{
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

void sortTexts(Entry *first, Entry *last, size_t depth, const DistinctTexts &texts)
{
    for (;;) {
        if (last - first < 2)
            return;
        if (last - first <= ShortRun) {
            std::sort(first, last, [&texts, depth](const Entry &a, const Entry &b) {
                return unitsBefore(texts.at(a.text).sliced(qsizetype(depth)),
                                   texts.at(b.text).sliced(qsizetype(depth)));
            });
            return;
        }
        bool alike = true;
        for (Entry *e = first; e != last; ++e) {
            const QStringView text = texts.at(e->text);
            const size_t rest = size_t(text.size()) - depth;
            e->left = quint32(std::min(rest, Window + 1));
            e->units = 0;
            for (size_t i = 0; i < Window; ++i)
                e->units = e->units << 16 | (i < rest ? text[qsizetype(depth + i)].unicode() : 0);
            alike = alike && e->units == first->units && e->left > Window;
        }
        // Texts that all go on alike, as a column of "Customer ..." does: the next window.
        if (alike) {
            depth += Window;
            continue;
        }
        std::sort(first, last, [](const Entry &a, const Entry &b) {
            return a.units != b.units ? a.units < b.units : a.left < b.left;
        });
        for (Entry *run = first; run != last;) {
            Entry *end = run + 1;
            while (end != last && end->units == run->units && end->left == run->left)
                ++end;
            // The texts are distinct: only those that go on can agree this far.
            if (run->left > Window)
                sortTexts(run, end, depth + Window, texts);
            run = end;
        }
        return;
    }
}

} // namespace

std::vector<quint32> CaseInsensitiveRowOrder(const GridModel &model, int col, bool ascending)
{
    const size_t rows = size_t(model.dataRowCount());
    // Each row's text by its number among the distinct texts, then by its rank.
    std::vector<quint32> rankOf(rows);
    DistinctTexts texts;
    std::vector<char16_t> folded;
    for (size_t r = 0; r < rows; ++r) {
        fold(model.cellView(col, qsizetype(r)), folded);
        rankOf[r] = texts.indexOf(QStringView(folded.data(), qsizetype(folded.size())));
    }

    const quint32 count = texts.size();
    std::vector<Entry> entries(count);
    for (quint32 i = 0; i < count; ++i)
        entries[i].text = i;
    sortTexts(entries.data(), entries.data() + count, 0, texts);
    std::vector<quint32> rank(count);
    for (quint32 i = 0; i < count; ++i)
        rank[entries[i].text] = ascending ? i : count - 1 - i;

    // Rows by their ranks, each rank's rows in the order they came.
    std::vector<quint32> next(size_t(count) + 1, 0);
    for (quint32 &r : rankOf) {
        r = rank[r];
        ++next[r + 1];
    }
    for (quint32 i = 0; i < count; ++i)
        next[i + 1] += next[i];
    std::vector<quint32> order(rows);
    for (size_t r = 0; r < rows; ++r)
        order[next[rankOf[r]]++] = quint32(r);
    return order;
}
