#pragma once

#include <QChar>
#include <QList>
#include <QString>

// An edit mask in the designer's language ("!999-99-99;1;_": the mask, whether literals
// are saved with the text, the blank character), translated to a Qt input mask.
//
// Designer mask characters: 0 digit, 9 optional digit, # optional digit or sign, L / l
// letter (required / optional), A / a letter or digit, C / c any character, > upper case,
// < lower case, <> no case conversion, \ takes the next character literally, ! (leading
// blanks; Qt has no equivalent and needs none), _ a literal blank; everything else is a
// literal. Literals that Qt would read as mask characters are escaped.
//
// A mask that Qt cannot express (a literal ";", a trailing "\", nothing to type) or an
// empty one gives no mask: isValid() is false and the edit takes free text.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &designerMask);

    bool isValid() const { return !m_positions.isEmpty(); }
    // The Qt input mask, ";" and the blank character included; empty when not valid.
    const QString &inputMask() const { return m_inputMask; }
    // Second field of the mask: "0" leaves the literals out of the text, anything else
    // (or no field) keeps them.
    bool saveLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    // Positions of the display text: the number of them, and whether one takes input.
    qsizetype length() const { return m_positions.size(); }
    bool isInputPosition(qsizetype index) const
    {
        return index >= 0 && index < m_positions.size() && !m_positions.at(index).literal;
    }

    // The text the engine works with, from what the edit displays (literals and blank
    // characters included): literals only when saved, unfilled positions as spaces. An
    // edit where nothing has been typed reads as empty text, so an untouched masked field
    // is saved and searched as no value rather than as a row of separators.
    QString textFromDisplay(const QString &displayText) const;
    // The display text for a text in the form textFromDisplay() gives (with or without
    // the literals, as the mask saves them); spaces become blank positions.
    QString displayFromText(const QString &text) const;

private:
    struct Position
    {
        bool literal = false;
        QChar character; // the literal itself
    };

    QList<Position> m_positions;
    QString m_inputMask;
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
};
