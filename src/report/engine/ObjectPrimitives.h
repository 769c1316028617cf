#pragma once

#include "TableGrid.h"
#include "TextBlock.h"
#include "report/expr/ExpressionContext.h"
#include "report/expr/MemoText.h"
#include "report/pages/PreparedPages.h"
#include "report/pages/TextMeasure.h"
#include "report/template/ReportModel.h"

#include <QHash>
#include <QPalette>
#include <QRectF>

#include <limits>
#include <memory>
#include <unordered_map>

namespace report {

class ChartTable;

// The largest picture file a report links to that is read (a photograph of many megapixels
// fits several times over).
constexpr qint64 kMaxPictureFileBytes = qint64(64) << 20;

// Turns one template object, with the current row's values, into primitives on a page.
// Memo texts and conditions are compiled once per object and kept. A text measure given may
// serve several passes (the widths it keeps are the same in each); without one the
// primitives measure with their own.
class ObjectPrimitives
{
public:
    ObjectPrimitives(PreparedReport &out, ExpressionContext &context, const QString &fileName,
                     const QString &folder, TextMeasure *measure = nullptr);

    // The tallest a text can print, in mm (the page's longer side): a stretching memo is
    // measured no further.
    void setTallestText(double mm) { m_tallestText = mm; }
    // The charts of the page being laid out, with their values (null: none).
    void setCharts(const ChartTable *charts) { m_charts = charts; }
    // The height the object needs at a width (stretching memos), in mm; the template's
    // height for every other object.
    double neededHeight(const ReportObject &object, double widthMm);
    // Adds the primitives that draw the object in `boxMm` (where its band put it,
    // stretched), and its record, clipped to `limitMm` at the bottom. A line runs from the
    // box's first corner to its second.
    void addObject(PreparedPage &page, const ReportObject &object, const QRectF &boxMm,
                   double limitMm);
    // A memo or table split over pages: its lines (rows) at a width (mm) and the gap above
    // and below them, and the primitives of `count` of them from `first` in a box. A table's
    // rows are grown to their text when its band `stretched`.
    std::vector<double> splitLineHeights(const ReportObject &o, double widthMm, bool stretched,
                                         double *gapY);
    void addSplitPart(PreparedPage &page, const ReportObject &o, const QRectF &boxMm,
                      bool stretched, int first, int count);
    // A band's own fill and frame.
    void addBandBox(PreparedPage &page, const ReportFill &fill, const ReportFrame &frame,
                    const QRectF &boxMm);

    // Every memo text and condition of a template object, compiled (for the engine's scan
    // of aggregates and system values).
    const MemoText &memo(const ReportObject &object);
    const Expression &highlight(const ReportObject &object);
    QColor color(qint32 vcl) const;

private:
    struct MemoLook
    {
        TextStyle style;
        qint32 fill;
        bool hidden;
    };
    MemoLook look(const ReportObject &object);
    MemoResult memoResult(const ReportObject &object);
    bool isHiddenZero(const ReportObject &object);
    TextBlock memoBlock(const ReportObject &object, double widthMm, double maxHeightMm);
    TextBlock memoBlock(const ReportObject &object, double widthMm, double maxHeightMm,
                        const MemoLook &look, const QString &text);
    void addBox(PreparedPage &page, const ReportFill &fill, const ReportFrame &frame,
                const QRectF &boxMm);
    static PageObject objectAt(ObjectRole role, const QRectF &box, qint32 firstItem,
                               const PreparedPage &page);
    void setFrame(PageObject &object, const ReportFrame &frame);
    void setCellValue(PageObject &object, const MemoResult &result, const QString &plain);
    quint16 stroke(const ReportFrame &frame);
    void addMemo(PreparedPage &page, const ReportObject &o, const QRectF &box, double limit,
                 int firstLine = 0, int lineCount = -1);
    static QString flowingText(const TextBlock &block, int first);
    void addUnderlines(PreparedPage &page, const ReportObject &o, const TextBlock &block,
                       const QRectF &box, int firstLine);
    void addLine(PreparedPage &page, const ReportObject &o, const QRectF &box);
    void addShape(PreparedPage &page, const ReportObject &o, const QRectF &box);
    void addPicture(PreparedPage &page, const ReportObject &o, const QRectF &box);
    void addBarcode(PreparedPage &page, const ReportObject &o, const QRectF &box);
    const TableGrid &tableGrid(const ReportObject &table);
    std::vector<double> tableRowHeights(const ReportObject &table);
    void addTable(PreparedPage &page, const ReportObject &o, const QRectF &box, double limit,
                  int firstRow = 0, int rowCount = -1, bool grown = false);
    void note(const ReportObject &object, const QString &message);

    PreparedReport &m_out;
    ExpressionContext &m_context;
    QString m_fileName;
    QString m_folder;
    double m_tallestText = std::numeric_limits<double>::infinity();
    const ChartTable *m_charts = nullptr;
    std::unique_ptr<TextMeasure> m_ownMeasure;
    TextMeasure &m_measure;
    QPalette m_palette;
    // Compiled per object, with the text it was compiled from: a report's script may
    // give an object another text (or expression, or picture) between two rows.
    struct CompiledMemo
    {
        QString text, field;
        MemoText memo;
    };
    struct CompiledExpression
    {
        QString text;
        Expression expression;
    };
    struct EmbeddedPicture
    {
        QByteArray bytes;
        qint64 key = 0;
    };
    QHash<const ReportObject *, CompiledMemo> m_memos;
    QHash<const ReportObject *, Expression> m_highlights;
    QHash<const ReportObject *, CompiledExpression> m_barcodes;
    QHash<const ReportObject *, EmbeddedPicture> m_embedded;
    std::unordered_map<const ReportObject *, TableGrid> m_tables;
    // SuppressRepeated: what each such memo printed last, and on which page.
    struct Printed
    {
        QString text;
        size_t page;
    };
    std::unordered_map<const ReportObject *, Printed> m_lastPrinted;
    // FlowTo: the text waiting for the memo of each name (lower case) to print it.
    std::unordered_map<QString, QString> m_flowing;
};

} // namespace report
