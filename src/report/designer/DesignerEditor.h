#pragma once

#include "TemplateEdits.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <vector>

namespace report {

class DesignerDocument;

// What the designer does to the template, apart from any widget: the selection on the
// current page and every edit, each one undoable step of the document.
class DesignerEditor : public QObject
{
    Q_OBJECT

public:
    enum class Align
    {
        Left,
        Right,
        Top,
        Bottom,
        HCenter,
        VCenter
    };
    enum class Size
    {
        Width,
        Height,
        Both
    };
    // A new place for an object: the band it goes to (-1: the page) and its box there.
    struct Placement
    {
        ObjectRef ref;
        int band = -1;
        QRectF units;
    };

    explicit DesignerEditor(DesignerDocument &document, QObject *parent = nullptr);

    DesignerDocument &document() { return m_document; }
    const ReportTemplate &model() const;
    // The grid objects snap to, in template units (1 mm).
    static double gridStep() { return kUnitsPerMm; }

    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    const ReportPage &page() const;

    // The selected bands and objects of the current page, by name.
    const QStringList &selection() const { return m_selection; }
    void setSelection(const QStringList &names);
    std::vector<ObjectRef> selectedRefs() const;
    // Selected objects (not bands).
    std::vector<ObjectRef> selectedObjects() const;

    // Inserts an object of `className` into band `band` (-1: on the page) at `at` (template
    // units from the band's corner) and selects it. `text` is a memo's text. Returns its
    // name.
    QString insertObject(const QString &className, int band, QPointF at, const QString &text = {});
    // A memo showing `expression` where a field was dropped: as wide as the field's width
    // (when there is one) up to the band's right edge, as high as one line.
    QString dropField(const QString &expression, int band, QPointF at);
    // How wide a new memo must be to print a field's values (template units; 0: unknown),
    // given the expression and the memo as it is made.
    using FieldWidth = std::function<double(const QString &expression, const ReportObject &memo)>;
    void setFieldWidth(FieldWidth width) { m_fieldWidth = std::move(width); }
    // A band of `kind` in its place in print order (a child after the selected band).
    QString insertBand(BandKind kind);

    void moveSelection(double dx, double dy, int mergeId = -1);
    void resizeSelection(double dw, double dh, int mergeId = -1);
    // Objects moved or resized with the mouse, maybe into other bands: one step.
    void place(const std::vector<Placement> &placements);
    void resizeBand(int band, double height);
    void align(Align how);
    void sameSize(Size how);
    void removeSelection();
    void copySelection();
    void cutSelection();
    void paste();
    bool canPaste() const { return !m_clipboard.empty(); }
    void bringToFront();
    void sendToBack();

    // One attribute of every selected band or object; an empty value removes it (the
    // default). Font attributes give an object that took its band's font a font of its own.
    // `targets` names the bands and objects (empty: the selection). A new name is taken
    // only when no other element has it.
    void setAttribute(const QString &name, const QString &value, const QStringList &targets = {});
    void setAttributes(const std::vector<std::pair<QString, QString>> &values,
                       const QStringList &targets = {});
    // An attribute of the current page. Orientation swaps the paper's sides; a paper
    // size other than custom sets them.
    void setPageAttribute(const QString &name, const QString &value);
    // The template's script (`ScriptText.Text`), lines ending in CR LF.
    void setScript(const QString &text);

    void addPage();
    void removePage();

signals:
    void selectionChanged();
    // Another page is the current one (the selection is empty then).
    void pageChanged();

private:
    void keepSelectionValid();
    static std::vector<std::pair<int, ReportObject>> takeObjects(ReportPage &page,
                                                                 std::vector<ObjectRef> refs);
    ReportPage &pageOf(ReportTemplate &t) const { return t.pages[size_t(m_page)]; }

    DesignerDocument &m_document;
    int m_page = 0;
    QStringList m_selection;
    std::vector<ReportObject> m_clipboard;
    FieldWidth m_fieldWidth;
};

} // namespace report
