#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

struct DesignerTexts;
struct ReportVariable;

// The text of a memo, with what it can print inserted at the cursor in brackets: fields of
// the data source, variables, functions and system values.
class MemoEditor : public QDialog
{
    Q_OBJECT

public:
    MemoEditor(const DesignerTexts &texts, const QStringList &columns,
               const std::vector<ReportVariable> &variables, QWidget *parent = nullptr);

    // Template text (CR LF between lines).
    void setText(const QString &text);
    QString text() const;
    // Puts the item's expression in at the cursor.
    void insertItem(QTreeWidgetItem *item);
    QTreeWidget *insertables() const { return m_tree; }
    QPlainTextEdit *editor() const { return m_edit; }

private:
    QPlainTextEdit *m_edit;
    QTreeWidget *m_tree;
};

} // namespace report
