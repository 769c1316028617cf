// Placeholder substitution in designer SQL. The input's first line is the statement, every
// further line "name=value" a typed value ("!name=value" one of the engine's own values).
#include "FuzzInput.h"
#include "actions/SqlSubstitution.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = QString::fromUtf8(FuzzBytes(data, size)).split(u'\n');
    PlaceholderValues values;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString name = lines[i].section(u'=', 0, 0);
        const bool engine = name.startsWith(u'!');
        if (engine)
            name.remove(0, 1);
        values.insert(name.toLower(), PlaceholderValue{!engine, lines[i].section(u'=', 1)});
    }
    const QString &sql = lines.front();
    const QString result = SubstitutePlaceholders(sql, values, SubstitutionRules{true, 7});
    if (!sql.contains(u'{') && !sql.contains(u'$'))
        FuzzCheck(result == sql, "a statement without placeholders stays as it is");
    return 0;
}
