#include "SqlSubstitution.h"

#include "controls/ControlValue.h"
#include "platform/FormBase.h"
#include "project/NumberText.h"
#include "project/Project.h"
#include "project/SqlText.h"

#include <algorithm>

namespace {

enum class Context
{
    Bare,
    SingleQuoted,
    DoubleQuoted,
    Bracketed,
    Backticked
};

QString quoted(const QString &date)
{
    return u'"' + date + u'"';
}

// Finds the placeholders of one statement ("{Name}" or "$id") as the pass over it moves
// forward. The next "{" and "}" are looked for once and remembered, and a text between braces
// is only copied and looked up when it could be a name: no longer than the longest one
// (lower-casing never shortens a text), and without a "{" unless a name has one. Component
// names are identifiers, so a statement of many "{" and few "}" takes one pass, not one pass
// per "{".
class PlaceholderFinder
{
public:
    PlaceholderFinder(const QString &sql, const PlaceholderValues &values, qint64 id)
        : m_sql(sql), m_values(values), m_id(id)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            m_longestName = std::max(m_longestName, it.key().size());
            m_nameWithBrace = m_nameWithBrace || it.key().contains(u'{');
        }
    }

    // The placeholder starting at pos, its length and its value; false when nothing is to
    // be substituted there.
    bool at(qsizetype pos, qsizetype *length, PlaceholderValue *value)
    {
        if (m_sql.at(pos) == u'{') {
            const qsizetype close = m_close.after(m_sql, pos + 1);
            if (close < 0 || close - pos - 1 > m_longestName)
                return false;
            if (!m_nameWithBrace) {
                const qsizetype open = m_open.after(m_sql, pos + 1);
                if (open >= 0 && open < close)
                    return false;
            }
            const auto it = m_values.constFind(m_sql.mid(pos + 1, close - pos - 1).toLower());
            if (it == m_values.constEnd())
                return false;
            *length = close - pos + 1;
            *value = *it;
            return true;
        }
        if (m_id != -1 && m_sql.at(pos) == u'$' &&
            m_sql.mid(pos, 3).compare(QStringLiteral("$id"), Qt::CaseInsensitive) == 0) {
            *length = 3;
            *value = {false, QString::number(m_id)};
            return true;
        }
        return false;
    }

private:
    // The first place of one character at or after a start, remembered for the next start.
    struct NextOf
    {
        char16_t c;
        qsizetype searchedFrom = -1;
        qsizetype found = -1;

        qsizetype after(const QString &text, qsizetype start)
        {
            if (searchedFrom < 0 || start < searchedFrom || (found >= 0 && found < start)) {
                found = text.indexOf(QChar(c), start);
                searchedFrom = start;
            }
            return found;
        }
    };

    const QString &m_sql;
    const PlaceholderValues &m_values;
    qint64 m_id;
    qsizetype m_longestName = 0;
    bool m_nameWithBrace = false;
    NextOf m_close{u'}'};
    NextOf m_open{u'{'};
};

// A value standing bare in the statement. Engine values are numbers, NULL or quoted dates.
QString bare(const PlaceholderValue &value)
{
    if (value.typedText && !IsPlainNumber(value.text))
        return SqlStringLiteral(value.text);
    if (!value.typedText && value.text.startsWith(u'"'))
        return value.text;
    return u'(' + value.text + u')';
}

QString written(const PlaceholderValue &value, Context context)
{
    if (!value.typedText)
        return context == Context::Bare ? bare(value) : value.text;
    QString text = value.text;
    switch (context) {
    case Context::SingleQuoted:
        return text.replace(u'\'', QStringLiteral("''"));
    case Context::Bracketed:
        return text.remove(u']');
    case Context::Backticked:
        return text.remove(u'`');
    case Context::Bare:
        return bare(value);
    case Context::DoubleQuoted:
        return text; // the literal is rewritten as a whole by the caller
    }
    return text;
}

} // namespace

PlaceholderValues CollectPlaceholderValues(const FormBase &form, const Project &project,
                                           const SubstitutionRules &rules)
{
    PlaceholderValues values;
    for (QObject *component : form.components()) {
        const QString key = component->objectName().toLower();
        if (key.isEmpty() || values.contains(key))
            continue;
        const std::optional<ControlValue> v = ReadControlValue(component);
        if (!v)
            continue;
        switch (v->kind) {
        case ControlValue::Kind::Edit:
        case ControlValue::Kind::Memo:
        case ControlValue::Kind::EditCount:
            // No quotes of its own here: where it stands in the statement decides how it is
            // written.
            values.insert(key,
                          {true, rules.storedCase ? UpperNonLatin(v->text, QString(),
                                                                  project.schema(), project.locale)
                                                  : v->text});
            break;
        case ControlValue::Kind::ComboBox:
            values.insert(key, {false, QString::number(v->itemId)});
            break;
        case ControlValue::Kind::CheckBox:
            values.insert(key, {false, v->state == cbChecked     ? QStringLiteral("1")
                                       : v->state == cbUnchecked ? QStringLiteral("0")
                                                                 : QStringLiteral("NULL")});
            break;
        case ControlValue::Kind::DatePicker:
            values.insert(key, {false, !v->checked   ? QStringLiteral("NULL")
                                       : v->dateKind ? quoted(StoredDateText(v->dateTime.date()))
                                                     : quoted(StoredTimeText(v->dateTime.time()))});
            break;
        case ControlValue::Kind::MonthCalendar:
            values.insert(key, {false, quoted(StoredDateText(v->dateTime.date()))});
            break;
        case ControlValue::Kind::Grid:
        case ControlValue::Kind::Image:
        case ControlValue::Kind::File:
            break;
        }
    }
    return values;
}

QString SubstitutePlaceholders(const QString &sql, const PlaceholderValues &values,
                               const SubstitutionRules &rules)
{
    PlaceholderFinder placeholders(sql, values, rules.id);
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        // Comments are copied as they are.
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            qsizetype end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end;
            out += sql.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            out += sql.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'\'' || c == u'[' || c == u'`') {
            // A string literal or a quoted name: placeholders inside are written for it.
            const QChar closing = c == u'[' ? u']' : c;
            const Context context = c == u'\''  ? Context::SingleQuoted
                                    : c == u'[' ? Context::Bracketed
                                                : Context::Backticked;
            out += c;
            ++i;
            while (i < n) {
                if (sql.at(i) == closing) {
                    // A doubled quote or backtick stands for itself inside.
                    if (closing != u']' && i + 1 < n && sql.at(i + 1) == closing) {
                        out += closing;
                        out += closing;
                        i += 2;
                        continue;
                    }
                    break;
                }
                qsizetype length;
                PlaceholderValue value;
                if (placeholders.at(i, &length, &value)) {
                    out += written(value, context);
                    i += length;
                } else {
                    out += sql.at(i++);
                }
            }
            if (i < n)
                out += sql.at(i++);
            continue;
        }
        if (c == u'"') {
            // Collect the literal's text with its placeholders filled in; if a typed text
            // went in, the literal is written as the equal single-quoted one.
            QString content;
            bool typed = false;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql.at(j) == u'"') {
                    if (j + 1 < n && sql.at(j + 1) == u'"') {
                        content += u'"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                qsizetype length;
                PlaceholderValue value;
                if (placeholders.at(j, &length, &value)) {
                    content += value.text;
                    typed = typed || value.typedText;
                    j += length;
                } else {
                    content += sql.at(j++);
                }
            }
            if (typed) {
                out += SqlStringLiteral(content);
            } else {
                QString literal = content;
                out += u'"' + literal.replace(u'"', QStringLiteral("\"\"")) +
                       (closed ? QStringLiteral("\"") : QString());
            }
            i = closed ? j + 1 : n;
            continue;
        }
        qsizetype length;
        PlaceholderValue value;
        if (placeholders.at(i, &length, &value)) {
            out += written(value, Context::Bare);
            i += length;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}
