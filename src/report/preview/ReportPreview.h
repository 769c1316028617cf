#pragma once

#include "PreviewTexts.h"
#include "report/pages/LayoutObserver.h"
#include "report/pages/PreparedPages.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class DialogService;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace report {

struct ExportFormat;

class PageView;

// The system's print dialog, then the chosen pages at the printer's resolution.
void printWithDialog(const PreparedReport &report, QWidget *parent);

// The preview window, shown modally. It can show pages while the layout is still making
// them: the layout runs once the window is up and tells it of each finished page.
class ReportPreview : public QDialog, public LayoutObserver
{
    Q_OBJECT

public:
    enum class ZoomMode
    {
        WholePage,
        PageWidth,
        Factor
    };

    ReportPreview(PreparedReport &report, DialogService &dialogs, const PreviewTexts &texts,
                  QWidget *parent = nullptr);
    ~ReportPreview() override;

    // The layout, started once the window is shown; it reports to this window.
    void setPreparation(std::function<void(LayoutObserver &)> prepare);
    // Printing (the print dialog, then the pages); tests put their own in.
    std::function<void(const PreparedReport &, QWidget *)> printHandler;

    int currentPage() const { return m_page; }
    int pageCount() const { return int(m_report.pages.size()); }
    double zoom() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_zoomMode; }
    bool isPreparing() const { return m_preparing; }
    bool wasCancelled() const { return m_cancelled; }
    QString statusText() const;
    QString highlightText() const { return m_highlight; }

    void setPage(int index);
    void setZoom(ZoomMode mode, double factor = 1.0);
    // Looks for the text from the page after the last find on (ignoring case), shows the
    // page and marks the text. False when it is nowhere.
    bool findNext(const QString &text);
    void print();
    void savePdf();
    void savePictures();
    // Writes the pages in `format` (a spreadsheet, a document, a web page) to a file the
    // user names; the Export button's menu offers each format.
    void saveAs(const ExportFormat &format);
    // The zoom pictures are saved at (96 dots per inch times it), offered beside the button.
    double pictureZoom() const;
    void setPictureZoom(double zoom);
    // Stops a layout in progress; the window stays.
    void cancelPreparation();
    // Closes the window; while preparing, stops the layout first.
    void reject() override;

    bool pageFinished(const PreparedReport &report, int index) override;
    bool progress(qint64 done, qint64 total) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Runs what a button asked for: a failure, running out of memory included, is shown
    // (`what` names the task for the latter) and the window stays.
    void guarded(const QString &what, const std::function<void()> &action);
    void runPreparation();
    void refresh();
    void updateStatus();
    void keepResponsive();
    double fittedZoom() const;

    PreparedReport &m_report;
    DialogService &m_dialogs;
    PreviewTexts m_texts;
    std::function<void(LayoutObserver &)> m_prepare;
    bool m_preparing = false;
    bool m_cancelled = false;
    bool m_closeWhenDone = false;
    int m_page = 0;
    double m_zoom = 1;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    QString m_highlight;
    int m_findPage = -1;
    QElapsedTimer m_sinceEvents;

    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QDoubleSpinBox *m_pictureZoom = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace report
