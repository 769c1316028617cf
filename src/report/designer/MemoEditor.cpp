#include "MemoEditor.h"

#include "DesignerTexts.h"
#include "TemplateEdits.h"
#include "report/data/ReportDataSet.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

constexpr int kInsertRole = Qt::UserRole + 1;

QTreeWidgetItem *group(QTreeWidget *tree, const QString &caption)
{
    auto *item = new QTreeWidgetItem(tree, {caption});
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

void entry(QTreeWidgetItem *parent, const QString &caption, const QString &insert)
{
    auto *item = new QTreeWidgetItem(parent, {caption});
    item->setData(0, kInsertRole, insert);
}

} // namespace

MemoEditor::MemoEditor(const DesignerTexts &texts, const QStringList &columns,
                       const std::vector<ReportVariable> &variables, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("memoEditor"));
    setWindowTitle(texts.memoEditor);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("memoText"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("memoInsertables"));
    m_tree->setHeaderHidden(true);

    QTreeWidgetItem *fields = group(m_tree, texts.fields);
    for (const QString &c : columns)
        entry(fields, c, fieldExpression(ReportDataSet::reportAlias(), c));
    QTreeWidgetItem *vars = group(m_tree, texts.variables);
    for (const ReportVariable &v : variables)
        entry(vars, v.name, QStringLiteral("[%1]").arg(v.name));
    QTreeWidgetItem *functions = group(m_tree, texts.functions);
    for (const char *f :
         {"SUM(<Report.\"\">, MasterData1)", "COUNT(MasterData1)",
          "AVG(<Report.\"\">, MasterData1)", "MIN(<Report.\"\">, MasterData1)",
          "MAX(<Report.\"\">, MasterData1)", "IIF(<Line#> mod 2 = 0, '', '')",
          "FormatFloat('#,##0.00', 0)", "FormatDateTime('dd.mm.yyyy', <Date>)", "IntToStr(0)",
          "FloatToStr(0)", "Round(0)", "Copy('', 1, 10)", "UpperCase('')", "Trim('')"})
        entry(functions, QString::fromLatin1(f).section(u'(', 0, 0),
              QStringLiteral("[%1]").arg(QString::fromLatin1(f)));
    QTreeWidgetItem *system = group(m_tree, texts.systemValues);
    entry(system, texts.pageNumber, QStringLiteral("[Page#]"));
    entry(system, texts.totalPages, QStringLiteral("[TotalPages#]"));
    entry(system, texts.date, QStringLiteral("[Date]"));
    entry(system, texts.time, QStringLiteral("[Time]"));
    entry(system, texts.lineNumber, QStringLiteral("[Line#]"));
    m_tree->expandAll();
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { insertItem(item); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(texts.ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.cancel);
    auto *insert = buttons->addButton(texts.insert, QDialogButtonBox::ActionRole);
    connect(insert, &QPushButton::clicked, this, [this] { insertItem(m_tree->currentItem()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *split = new QSplitter(this);
    split->addWidget(m_edit);
    split->addWidget(m_tree);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);
    layout->addWidget(buttons);
    resize(640, 400);
}

void MemoEditor::setText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(shown);
}

QString MemoEditor::text() const
{
    QString t = m_edit->toPlainText();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void MemoEditor::insertItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString insert = item->data(0, kInsertRole).toString();
    if (insert.isEmpty())
        return;
    m_edit->insertPlainText(insert);
    m_edit->setFocus();
}

} // namespace report
