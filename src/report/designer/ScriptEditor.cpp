#include "ScriptEditor.h"

#include "report/script/ScriptParser.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QTextBlock>
#include <QVBoxLayout>

namespace report {

namespace {

class LineMargin : public QWidget
{
public:
    explicit LineMargin(ScriptTextEdit *edit) : QWidget(edit), m_edit(edit) {}
    QSize sizeHint() const override { return QSize(m_edit->marginWidth(), 0); }

protected:
    void paintEvent(QPaintEvent *event) override { m_edit->paintMargin(event); }

private:
    ScriptTextEdit *m_edit;
};

} // namespace

ScriptTextEdit::ScriptTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("scriptText"));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);
    m_margin = new LineMargin(this);
    m_margin->setObjectName(QStringLiteral("lineNumbers"));
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(marginWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy)
            m_margin->scroll(0, dy);
        else
            m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    });
    setViewportMargins(marginWidth(), 0, 0, 0);
}

int ScriptTextEdit::marginWidth() const
{
    const int digits = QString::number(std::max(1, blockCount())).size();
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void ScriptTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    m_margin->setGeometry(QRect(r.left(), r.top(), marginWidth(), r.height()));
}

void ScriptTextEdit::paintMargin(QPaintEvent *event)
{
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, m_margin->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top += height;
    }
}

void ScriptTextEdit::goToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
    if (!block.isValid())
        return;
    QTextCursor c(block);
    setTextCursor(c);
    centerCursor();
}

ScriptEditor::ScriptEditor(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scriptEditor"));
    m_edit = new ScriptTextEdit;
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("scriptError"));
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_error);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &ScriptEditor::edited);
}

QString ScriptEditor::script() const
{
    QString text = m_edit->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void ScriptEditor::setScript(const QString &script)
{
    if (script == this->script())
        return;
    QString text = script;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QSignalBlocker quiet(m_edit);
    m_edit->setPlainText(text);
    m_error->hide();
}

std::optional<ScriptError> ScriptEditor::check()
{
    try {
        parseScript(m_edit->toPlainText());
    } catch (const ScriptError &e) {
        m_error->setText(e.text());
        m_error->show();
        m_edit->goToLine(e.line);
        return e;
    }
    m_error->hide();
    return std::nullopt;
}

QString ScriptEditor::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

} // namespace report
