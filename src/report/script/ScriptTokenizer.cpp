#include "report/script/ScriptTokenizer.h"

#include "report/expr/ExpressionParser.h"

#include <algorithm>

namespace report {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

ScriptTokenizer::ScriptTokenizer(const QString &text) : m_text(text)
{
    m_lineStarts.push_back(0);
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        // CR LF, LF and a lone CR each end a line.
        if (m_text[i] == u'\n' ||
            (m_text[i] == u'\r' && (i + 1 >= m_text.size() || m_text[i + 1] != u'\n')))
            m_lineStarts.push_back(i + 1);
    }
}

qsizetype ScriptTokenizer::position()
{
    m_pos = skipScriptBlanks(m_text, m_pos);
    return m_pos;
}

int ScriptTokenizer::lineAt(qsizetype position) const
{
    const auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return int(it - m_lineStarts.begin());
}

bool ScriptTokenizer::atEnd()
{
    return position() >= m_text.size();
}

bool ScriptTokenizer::peekWord(QStringView word)
{
    const qsizetype p = position();
    const QStringView rest = QStringView(m_text).mid(p);
    if (!rest.startsWith(word, Qt::CaseInsensitive))
        return false;
    return rest.size() == word.size() || !isNameChar(rest[word.size()]);
}

bool ScriptTokenizer::takeWord(QStringView word)
{
    if (!peekWord(word))
        return false;
    m_pos += word.size();
    return true;
}

bool ScriptTokenizer::takeSymbol(QStringView symbol)
{
    const qsizetype p = position();
    if (!QStringView(m_text).mid(p).startsWith(symbol))
        return false;
    // ":" is not the start of ":=", nor "." of "..".
    if (symbol.size() == 1 && p + 1 < m_text.size() &&
        ((symbol[0] == u':' && m_text[p + 1] == u'=') ||
         (symbol[0] == u'.' && m_text[p + 1] == u'.')))
        return false;
    m_pos += symbol.size();
    return true;
}

QString ScriptTokenizer::takeIdentifier()
{
    const qsizetype p = position();
    if (p >= m_text.size() || !isNameStart(m_text[p]))
        return {};
    qsizetype end = p;
    while (end < m_text.size() && isNameChar(m_text[end]))
        ++end;
    m_pos = end;
    return m_text.mid(p, end - p);
}

QString ScriptTokenizer::nextToken()
{
    const qsizetype p = position();
    if (p >= m_text.size())
        return QStringLiteral("the end of the script");
    qsizetype end = p;
    if (isNameChar(m_text[p]))
        while (end < m_text.size() && isNameChar(m_text[end]))
            ++end;
    else
        ++end;
    return QStringLiteral("\"%1\"").arg(m_text.mid(p, end - p));
}

} // namespace report
