#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <optional>

class QLabel;

namespace report {

struct ScriptError;

// The text of a script with its line numbers in a margin, as plain text.
class ScriptTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ScriptTextEdit(QWidget *parent = nullptr);
    int marginWidth() const;
    void paintMargin(QPaintEvent *event);
    // Puts the cursor at the start of a line (from 1) and shows it.
    void goToLine(int line);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_margin;
};

// The designer's Code tab: the template's script, and the reading error of the last check
// (with its line) under it.
class ScriptEditor : public QWidget
{
    Q_OBJECT

public:
    explicit ScriptEditor(QWidget *parent = nullptr);

    // The script as the template stores it (lines end in CR LF).
    QString script() const;
    // Shows a script; the edit is left alone when it already shows that one.
    void setScript(const QString &script);
    ScriptTextEdit &edit() { return *m_edit; }
    // Reads the script: the error with its line (shown under the text, the cursor put on
    // that line), or nothing when it reads.
    std::optional<ScriptError> check();
    QString errorText() const;

signals:
    void edited();

private:
    ScriptTextEdit *m_edit;
    QLabel *m_error;
};

} // namespace report
