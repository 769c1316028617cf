#include "SqlSubstitution.h"

#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "platform/FormBase.h"
#include "project/Project.h"
#include "project/SqlText.h"

#include <QRegularExpression>

namespace {

enum class Context { Bare, SingleQuoted, DoubleQuoted, Bracketed };

bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(text).hasMatch();
}

QString quoted(const QString &date)
{
    return u'"' + date + u'"';
}

// The placeholder starting at pos ("{Name}" or "$id"), its length, and its value; false when
// nothing is to be substituted there.
bool placeholderAt(const QString &sql, qsizetype pos, const PlaceholderValues &values, qint64 id,
                   qsizetype *length, PlaceholderValue *value)
{
    if (sql.at(pos) == u'{') {
        const qsizetype close = sql.indexOf(u'}', pos + 1);
        if (close < 0)
            return false;
        const auto it = values.constFind(sql.mid(pos + 1, close - pos - 1).toLower());
        if (it == values.constEnd())
            return false;
        *length = close - pos + 1;
        *value = *it;
        return true;
    }
    if (id != -1 && sql.at(pos) == u'$' && sql.mid(pos, 3).compare(QStringLiteral("$id"),
                                                                    Qt::CaseInsensitive) == 0) {
        *length = 3;
        *value = {false, QString::number(id)};
        return true;
    }
    return false;
}

QString written(const PlaceholderValue &value, Context context)
{
    if (!value.typedText)
        return value.text;
    switch (context) {
    case Context::SingleQuoted: {
        QString text = value.text;
        return text.replace(u'\'', QStringLiteral("''"));
    }
    case Context::Bracketed: {
        QString text = value.text;
        return text.remove(u']');
    }
    case Context::Bare:
        return isPlainNumber(value.text) ? value.text : SqlStringLiteral(value.text);
    case Context::DoubleQuoted:
        return value.text; // the literal is rewritten as a whole by the caller
    }
    return value.text;
}

} // namespace

PlaceholderValues CollectPlaceholderValues(const FormBase &form, const Project &project)
{
    PlaceholderValues values;
    for (QObject *component : form.components()) {
        const QString key = component->objectName().toLower();
        if (key.isEmpty() || values.contains(key))
            continue;
        // Typed text follows the stored-case rule but gets no quotes of its own here:
        // where it stands in the statement decides how it is written.
        const auto typed = [&](const QString &text) {
            values.insert(key, {true, UpperNonLatin(text, QString(), project.schema(), project.locale)});
        };
        if (auto *edit = qobject_cast<TdbEdit *>(component))
            typed(edit->dbText());
        else if (auto *memo = qobject_cast<TdbMemo *>(component))
            typed(memo->toPlainText());
        else if (auto *counter = qobject_cast<TdbEditCount *>(component))
            typed(counter->text());
        else if (auto *combo = qobject_cast<TdbComboBox *>(component))
            values.insert(key, {false, QString::number(combo->dbItemID())});
        else if (auto *box = qobject_cast<TdbCheckBox *>(component))
            values.insert(key, {false, box->state() == cbChecked     ? QStringLiteral("1")
                                       : box->state() == cbUnchecked ? QStringLiteral("0")
                                                                     : QStringLiteral("NULL")});
        else if (auto *picker = qobject_cast<TdbDateTimePicker *>(component))
            values.insert(key, {false, !picker->checked() ? QStringLiteral("NULL")
                                       : picker->kind() == dtkTime ? quoted(picker->dbGetTime())
                                                                   : quoted(picker->dbGetDate())});
        else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(component))
            values.insert(key, {false, quoted(calendar->dbGetDate())});
    }
    return values;
}

QString SubstitutePlaceholders(const QString &sql, const PlaceholderValues &values, qint64 id)
{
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
        if (c == u'\'' || c == u'[') {
            // A string literal or a bracketed name: placeholders inside are written for it.
            const QChar closing = c == u'\'' ? u'\'' : u']';
            const Context context = c == u'\'' ? Context::SingleQuoted : Context::Bracketed;
            out += c;
            ++i;
            while (i < n) {
                if (sql.at(i) == closing) {
                    if (closing == u'\'' && i + 1 < n && sql.at(i + 1) == u'\'') {
                        out += QStringLiteral("''");
                        i += 2;
                        continue;
                    }
                    break;
                }
                qsizetype length;
                PlaceholderValue value;
                if (placeholderAt(sql, i, values, id, &length, &value)) {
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
                if (placeholderAt(sql, j, values, id, &length, &value)) {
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
                out += u'"' + literal.replace(u'"', QStringLiteral("\"\"")) + (closed ? QStringLiteral("\"") : QString());
            }
            i = closed ? j + 1 : n;
            continue;
        }
        qsizetype length;
        PlaceholderValue value;
        if (placeholderAt(sql, i, values, id, &length, &value)) {
            out += written(value, Context::Bare);
            i += length;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}
