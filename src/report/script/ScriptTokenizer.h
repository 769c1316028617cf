#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace report {

// The words and signs of a script's statements, read where the parser stands. Blanks and
// comments between them are passed over; expressions are read by the expression parser
// from position() on, and the tokenizer goes on where it stopped.
class ScriptTokenizer
{
public:
    explicit ScriptTokenizer(const QString &text);

    const QString &text() const { return m_text; }
    // Where the next token starts (blanks and comments passed).
    qsizetype position();
    void setPosition(qsizetype position) { m_pos = position; }
    // The line (from 1) a position of the text stands on.
    int lineAt(qsizetype position) const;
    int line() { return lineAt(position()); }
    bool atEnd();

    // The next token is this word (any case, as a whole word) or this sign.
    bool peekWord(QStringView word);
    bool takeWord(QStringView word);
    bool takeSymbol(QStringView symbol);
    // A name; empty (and nothing taken) when the next token is none.
    QString takeIdentifier();
    // The next token as written, for messages.
    QString nextToken();

private:
    QString m_text;
    qsizetype m_pos = 0;
    std::vector<qsizetype> m_lineStarts;
};

} // namespace report
