#include "report/template/PropData.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace report {

namespace {

// One string of a Delphi stream: the value kinds TWriter writes strings with, and the
// bare short strings it writes names with.
struct StreamString
{
    QString text;
    bool isName = false; // a bare short string (a property or list name)
};

quint32 readUInt32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
           quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}

bool printable(const QByteArray &b, qsizetype from, qsizetype length)
{
    for (qsizetype i = from; i < from + length; ++i) {
        const quint8 c = quint8(b[i]);
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t')
            return false;
    }
    return true;
}

std::vector<StreamString> streamStrings(const QByteArray &b)
{
    std::vector<StreamString> out;
    qsizetype i = 0;
    const qsizetype n = b.size();
    while (i < n) {
        const quint8 tag = quint8(b[i]);
        if (tag == 0x06 && i + 1 < n) { // short string
            const qsizetype len = quint8(b[i + 1]);
            if (i + 2 + len <= n && printable(b, i + 2, len)) {
                out.push_back({QString::fromLatin1(b.mid(i + 2, len)), false});
                i += 2 + len;
                continue;
            }
        }
        if ((tag == 0x0C || tag == 0x14) && i + 5 <= n) { // long string, UTF-8 string
            const qsizetype len = qsizetype(readUInt32(b, i + 1));
            if (len <= n - i - 5 && printable(b, i + 5, len)) {
                const QByteArray raw = b.mid(i + 5, len);
                out.push_back(
                    {tag == 0x14 ? QString::fromUtf8(raw) : QString::fromLatin1(raw), false});
                i += 5 + len;
                continue;
            }
        }
        if (tag == 0x12 && i + 5 <= n) { // wide string, UTF-16
            const qsizetype len = qsizetype(readUInt32(b, i + 1));
            if (len <= (n - i - 5) / 2) {
                out.push_back({QString::fromUtf16(
                                   reinterpret_cast<const char16_t *>(b.constData() + i + 5), len),
                               false});
                i += 5 + 2 * len;
                continue;
            }
        }
        if (tag >= 1 && tag < 64 && i + 1 + tag <= n) { // a bare name
            const QByteArray raw = b.mid(i + 1, tag);
            static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
            if (name.match(QString::fromLatin1(raw)).hasMatch()) {
                out.push_back({QString::fromLatin1(raw), true});
                i += 1 + tag;
                continue;
            }
        }
        ++i;
    }
    return out;
}

} // namespace

ReportAttributes parseItemAttributes(const QString &itemText)
{
    ReportAttributes attrs;
    // In the order written, which is the order they are written back in.
    QXmlStreamReader reader(QStringLiteral("<item ") + itemText + QStringLiteral("/>"));
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    if (reader.tokenType() == QXmlStreamReader::StartElement) {
        for (const QXmlStreamAttribute &a : reader.attributes())
            attrs.set(a.qualifiedName().toString(), a.value().toString());
        while (!reader.atEnd())
            reader.readNext();
    }
    if (!reader.hasError())
        return attrs;
    attrs = {};
    // Not well-formed XML: take the name="value" pairs as they stand.
    static const QRegularExpression pair(QStringLiteral(R"re(([A-Za-z_][\w.]*)="([^"]*)")re"));
    for (auto it = pair.globalMatch(itemText); it.hasNext();) {
        const auto m = it.next();
        attrs.set(m.captured(1), m.captured(2));
    }
    return attrs;
}

PropDataBlocks decodePropData(const QString &hex)
{
    PropDataBlocks blocks;
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    enum class Block
    {
        None,
        DataSets,
        Variables,
        Styles
    } block = Block::None;
    QString category;
    QString pendingName; // null: no name waiting for its value
    for (const StreamString &s : streamStrings(bytes)) {
        if (s.isName) {
            const QString n = s.text.toLower();
            if (n == u"datasets")
                block = Block::DataSets;
            else if (n == u"variables")
                block = Block::Variables;
            else if (n == u"styles")
                block = Block::Styles;
            else if (!s.text.contains(u'='))
                block = Block::None;
            category.clear();
            pendingName = QString();
            continue;
        }
        static const QRegularExpression itemForm(QStringLiteral(R"(^\s*[A-Za-z_][\w.]*=")"));
        if (!itemForm.match(s.text).hasMatch()) {
            // Some versions write a variable as two plain strings: its name, then its value.
            if (block == Block::Variables) {
                if (pendingName.isNull()) {
                    pendingName = s.text;
                } else {
                    if (pendingName.startsWith(u' '))
                        category = pendingName.trimmed();
                    else
                        blocks.variables.push_back({pendingName, s.text, category});
                    pendingName = QString();
                }
            }
            continue;
        }
        const ReportAttributes a = parseItemAttributes(s.text);
        switch (block) {
        case Block::DataSets:
            blocks.dataSets.push_back(
                {a.value(QStringLiteral("DataSet")), a.value(QStringLiteral("DataSetName"))});
            break;
        case Block::Variables: {
            const QString name = a.value(QStringLiteral("Name"));
            if (name.startsWith(u' '))
                category = name.trimmed();
            else if (!name.isEmpty())
                blocks.variables.push_back({name, a.value(QStringLiteral("Value")), category});
            break;
        }
        case Block::Styles:
            blocks.styles.push_back({a.value(QStringLiteral("Name")), a});
            break;
        case Block::None:
            break;
        }
    }
    return blocks;
}

bool decodeEmbeddedPicture(const QString &hex, QString *className, QByteArray *bytes)
{
    const QByteArray data = QByteArray::fromHex(hex.toLatin1());
    qsizetype from = 0;
    className->clear();
    if (!data.isEmpty()) {
        const qsizetype len = quint8(data[0]);
        if (len > 0 && 1 + len <= data.size() && data[1] == 'T' && printable(data, 1, len)) {
            *className = QString::fromLatin1(data.mid(1, len));
            from = 1 + len;
        }
    }
    // The class's own stream may start with a length; the picture file follows. Take it
    // from its signature.
    static const QByteArray signatures[] = {QByteArray("\x89PNG", 4), QByteArray("\xFF\xD8\xFF"),
                                            QByteArray("GIF8"), QByteArray("BM")};
    qsizetype best = -1;
    for (const QByteArray &sig : signatures) {
        const qsizetype at = data.indexOf(sig, from);
        if (at >= 0 && at <= from + 8 && (best < 0 || at < best))
            best = at;
    }
    if (best < 0)
        return false;
    *bytes = data.mid(best);
    return true;
}

} // namespace report
