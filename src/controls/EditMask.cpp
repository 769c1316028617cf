#include "EditMask.h"

namespace {

// Characters with a meaning in a Qt input mask; a literal among them needs a backslash.
bool isQtMaskSpecial(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\");
    return special.contains(c);
}

// The Qt mask character for a designer mask character that takes input, or a null QChar.
QChar qtInputChar(QChar c)
{
    switch (c.unicode()) {
    case u'0':
        return u'9'; // required digit
    case u'9':
        return u'0'; // optional digit
    case u'#':
        return u'#'; // optional digit or sign
    case u'L':
        return u'A'; // required letter
    case u'l':
        return u'a';
    case u'A':
        return u'N'; // required letter or digit
    case u'a':
        return u'n';
    case u'C':
        return u'X'; // required character
    case u'c':
        return u'x';
    default:
        return QChar();
    }
}

} // namespace

EditMask::EditMask(const QString &designerMask)
{
    QList<Position> positions;
    QString qtMask;
    qsizetype i = 0;
    const qsizetype n = designerMask.size();
    for (; i < n; ++i) {
        const QChar c = designerMask.at(i);
        if (c == u';')
            break;
        QChar literal;
        if (c == u'\\') {
            if (i + 1 >= n)
                return; // a backslash with nothing to quote
            literal = designerMask.at(++i);
            // Qt ends its mask at the first ";", escaped or not.
            if (literal == u';')
                return;
        } else if (c == u'!') {
            continue;
        } else if (c == u'<' && i + 1 < n && designerMask.at(i + 1) == u'>') {
            qtMask += u'!';
            ++i;
            continue;
        } else if (c == u'>' || c == u'<') {
            qtMask += c;
            continue;
        } else if (const QChar input = qtInputChar(c); !input.isNull()) {
            qtMask += input;
            positions.append({false, QChar()});
            continue;
        } else if (c == u'_') {
            literal = u' ';
        } else {
            literal = c;
        }
        if (isQtMaskSpecial(literal))
            qtMask += u'\\';
        qtMask += literal;
        positions.append({true, literal});
    }

    // The fields after the mask: the save-literals flag, then the blank character.
    if (i < n) {
        const QStringList fields = designerMask.mid(i + 1).split(u';');
        if (!fields.isEmpty() && !fields.at(0).isEmpty())
            m_saveLiterals = fields.at(0).at(0) != u'0';
        if (fields.size() > 1 && !fields.at(1).isEmpty())
            m_blank = fields.at(1).at(0);
    }

    bool anyInput = false;
    for (const Position &p : positions)
        anyInput = anyInput || !p.literal;
    if (!anyInput)
        return;
    m_positions = positions;
    m_inputMask = qtMask + u';' + m_blank;
}

QString EditMask::textFromDisplay(const QString &displayText) const
{
    if (!isValid())
        return displayText;
    QString text;
    bool anyTyped = false;
    for (qsizetype i = 0; i < m_positions.size(); ++i) {
        const Position &p = m_positions.at(i);
        if (p.literal) {
            if (m_saveLiterals)
                text += p.character;
            continue;
        }
        const QChar c = i < displayText.size() ? displayText.at(i) : m_blank;
        if (c == m_blank) {
            text += u' ';
        } else {
            text += c;
            anyTyped = true;
        }
    }
    return anyTyped ? text : QString();
}

QString EditMask::displayFromText(const QString &text) const
{
    if (!isValid())
        return text;
    QString display;
    qsizetype k = 0;
    for (const Position &p : m_positions) {
        if (p.literal) {
            display += p.character;
            if (m_saveLiterals && k < text.size() && text.at(k) == p.character)
                ++k;
            continue;
        }
        const QChar c = k < text.size() ? text.at(k++) : m_blank;
        display += c == u' ' ? m_blank : c;
    }
    return display;
}
