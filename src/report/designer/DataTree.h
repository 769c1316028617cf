#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace report {

struct DesignerTexts;
struct ReportVariable;

// The data the report can print: the "Report" source's columns and the template's
// variables. Dragging an item gives its expression (`[Report."column"]`, `[Name]`).
class DataTree : public QTreeWidget
{
    Q_OBJECT

public:
    DataTree(const DesignerTexts &texts, QWidget *parent = nullptr);

    void fill(const QStringList &columns, const std::vector<ReportVariable> &variables);
    // The item that shows a column or variable by its text; null when none.
    QTreeWidgetItem *itemFor(const QString &text) const;
    // What a drag of the items carries (also what the drop of a test gives the view).
    QMimeData *mimeDataFor(const QList<QTreeWidgetItem *> &items) const;
    static QString expressionOf(const QTreeWidgetItem *item);

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitNote();

    const DesignerTexts &m_texts;
    QTreeWidgetItem *m_note = nullptr; // what stands in for the columns of no data
};

} // namespace report
