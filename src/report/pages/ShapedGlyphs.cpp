#include "ShapedGlyphs.h"

#include <hb-ot.h>
#include <hb.h>

#include <memory>

namespace report {

namespace {

// Features a text turns on itself: the shaper applies none of them to a plain word. Kerning
// is among them, as report fonts are measured and drawn with it off. Fractions too: the
// shaper turns them on only around U+2044, which no plain word holds.
constexpr const char *kAskedForFeatures[] = {
    "aalt", "afrc", "c2pc", "c2sc", "case", "cpsp", "cswh", "dlig", "dnom", "expt", "frac",
    "fwid", "halt", "hist", "hkna", "hlig", "hngl", "hojo", "hwid", "ital", "jp04", "jp78",
    "jp83", "jp90", "kern", "lfbd", "lnum", "mgrk", "nalt", "nlck", "numr", "onum", "opbd",
    "ordn", "ornm", "palt", "pcap", "pkna", "pnum", "pwid", "qwid", "rtbd", "ruby", "salt",
    "sinf", "size", "smcp", "smpl", "subs", "sups", "swsh", "titl", "tnum", "trad", "twid",
    "unic", "valt", "vert", "vhal", "vkrn", "vpal", "vrt2", "zero"};

bool isAskedFor(hb_tag_t tag)
{
    char name[5] = {};
    hb_tag_to_string(tag, name);
    const QByteArray n(name, 4);
    if ((n.startsWith("ss") || n.startsWith("cv")) && n.mid(2).toInt() > 0)
        return true; // stylistic sets and character variants
    for (const char *f : kAskedForFeatures)
        if (n == f)
            return true;
    return false;
}

quint16 u16(const QByteArray &t, qsizetype at)
{
    return at + 2 <= t.size() ? quint16(quint8(t[at]) << 8 | quint8(t[at + 1])) : 0;
}

// Positioning lookups that attach marks (types 4, 5 and 6, or an extension of one) move the
// marks alone. Read from the GPOS lookup list, by lookup index.
std::vector<bool> markAttachments(const QByteArray &gpos)
{
    std::vector<bool> out;
    if (gpos.size() < 10)
        return out;
    const qsizetype list = u16(gpos, 8);
    const quint16 count = u16(gpos, list);
    out.resize(count);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype lookup = list + u16(gpos, list + 2 + 2 * i);
        quint16 type = u16(gpos, lookup);
        if (type == 9 && u16(gpos, lookup + 4) > 0) {
            const qsizetype sub = lookup + u16(gpos, lookup + 6);
            type = u16(gpos, sub + 2);
        }
        out[i] = type == 4 || type == 5 || type == 6;
    }
    return out;
}

struct FaceTables
{
    QRawFont font;
};

hb_blob_t *referenceTable(hb_face_t *, hb_tag_t tag, void *userData)
{
    char name[5] = {};
    hb_tag_to_string(tag, name);
    auto *bytes = new QByteArray(static_cast<FaceTables *>(userData)->font.fontTable(name));
    return hb_blob_create(bytes->constData(), uint(bytes->size()), HB_MEMORY_MODE_READONLY, bytes,
                          [](void *b) { delete static_cast<QByteArray *>(b); });
}

// The lookups of every feature of `table` the shaper may apply unasked, the features that
// scripts and languages require included.
hb_set_t *appliedLookups(hb_face_t *face, hb_tag_t table, hb_set_t *lookups)
{
    const auto addFeature = [&](unsigned feature) {
        unsigned start = 0, count = 0;
        do {
            unsigned indexes[64];
            count = 64;
            hb_ot_layout_feature_get_lookups(face, table, feature, start, &count, indexes);
            for (unsigned i = 0; i < count; ++i)
                hb_set_add(lookups, indexes[i]);
            start += count;
        } while (count == 64);
    };
    const unsigned features = hb_ot_layout_table_get_feature_tags(face, table, 0, nullptr, nullptr);
    for (unsigned f = 0; f < features; ++f) {
        hb_tag_t tag = 0;
        unsigned one = 1;
        hb_ot_layout_table_get_feature_tags(face, table, f, &one, &tag);
        if (one == 1 && !isAskedFor(tag))
            addFeature(f);
    }
    const unsigned scripts = hb_ot_layout_table_get_script_tags(face, table, 0, nullptr, nullptr);
    for (unsigned s = 0; s < scripts; ++s) {
        const unsigned languages =
            hb_ot_layout_script_get_language_tags(face, table, s, 0, nullptr, nullptr);
        // The script's default language system, then each language's.
        for (unsigned l = 0; l <= languages; ++l) {
            unsigned feature = 0;
            const unsigned language = l == languages ? HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX : l;
            if (hb_ot_layout_language_get_required_feature(face, table, s, language, &feature,
                                                           nullptr))
                addFeature(feature);
        }
    }
    return lookups;
}

} // namespace

ShapedGlyphs::ShapedGlyphs(const QRawFont &font)
{
    if (!font.isValid())
        return;
    for (const char *other : {"morx", "mort", "kerx", "trak", "Silf", "fvar"})
        if (!font.fontTable(other).isEmpty())
            return;
    const std::unique_ptr<hb_face_t, void (*)(hb_face_t *)> face(
        hb_face_create_for_tables(referenceTable, new FaceTables{font},
                                  [](void *t) { delete static_cast<FaceTables *>(t); }),
        hb_face_destroy);
    const auto makeSet = [] {
        return std::unique_ptr<hb_set_t, void (*)(hb_set_t *)>(hb_set_create(), hb_set_destroy);
    };
    const auto shaped = makeSet();
    const auto before = makeSet(), input = makeSet(), after = makeSet(), output = makeSet();
    const std::vector<bool> marks = markAttachments(font.fontTable("GPOS"));
    for (const hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        const auto lookups = makeSet();
        appliedLookups(face.get(), table, lookups.get());
        for (hb_codepoint_t l = HB_SET_VALUE_INVALID; hb_set_next(lookups.get(), &l);) {
            if (table == HB_OT_TAG_GPOS && l < marks.size() && marks[l])
                continue;
            for (hb_set_t *s : {before.get(), input.get(), after.get(), output.get()})
                hb_set_clear(s);
            hb_ot_layout_lookup_collect_glyphs(face.get(), table, l, before.get(), input.get(),
                                               after.get(), output.get());
            // A substitution changes its input into its output; a positioning moves its
            // input, and a pair may move the glyph after it too.
            hb_set_union(shaped.get(), input.get());
            hb_set_union(shaped.get(), output.get());
            if (table == HB_OT_TAG_GPOS) {
                hb_set_union(shaped.get(), before.get());
                hb_set_union(shaped.get(), after.get());
            }
        }
    }
    // Marks the font names take no room of their own.
    const auto markGlyphs = makeSet();
    hb_ot_layout_get_glyphs_in_class(face.get(), HB_OT_LAYOUT_GLYPH_CLASS_MARK, markGlyphs.get());
    hb_set_union(shaped.get(), markGlyphs.get());

    const hb_codepoint_t last = hb_set_get_max(shaped.get());
    if (last != HB_SET_VALUE_INVALID)
        m_shaped.resize(size_t(last) + 1);
    for (hb_codepoint_t g = HB_SET_VALUE_INVALID; hb_set_next(shaped.get(), &g);)
        m_shaped[g] = true;
    m_known = true;
}

} // namespace report
