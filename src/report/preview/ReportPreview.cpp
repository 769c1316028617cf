#include "ReportPreview.h"

#include "PageView.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "report/output/ExportFormats.h"
#include "report/render/ReportWriters.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <new>

namespace report {

namespace {

constexpr double kMinZoom = 0.1, kMaxZoom = 8.0;

QToolButton *toolButton(QWidget *parent, const QString &text, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(text);
    b->setAccessibleName(text);
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(icon == QStyle::SP_CustomBase ? Qt::ToolButtonTextOnly
                                                        : Qt::ToolButtonIconOnly);
    return b;
}

} // namespace

void printWithDialog(const PreparedReport &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, std::max(1, int(report.pages.size())));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool range = printer.printRange() == QPrinter::PageRange;
    printPages(report, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
}

ReportPreview::ReportPreview(PreparedReport &report, DialogService &dialogs,
                             const PreviewTexts &texts, QWidget *parent)
    : QDialog(parent), m_report(report), m_dialogs(dialogs), m_texts(texts)
{
    printHandler = printWithDialog;
    setWindowTitle(texts.caption);
    setObjectName(QStringLiteral("frxPreview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    auto *bar = new QHBoxLayout;
    auto *first = toolButton(this, texts.first, QStyle::SP_MediaSkipBackward);
    auto *previous = toolButton(this, texts.previous, QStyle::SP_MediaSeekBackward);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setRange(1, 1);
    m_pageBox->setAccessibleName(texts.pageOf.arg(QString(), QString()).simplified());
    auto *next = toolButton(this, texts.next, QStyle::SP_MediaSeekForward);
    auto *last = toolButton(this, texts.last, QStyle::SP_MediaSkipForward);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setAccessibleName(QStringLiteral("Zoom"));
    m_zoomBox->addItem(texts.zoomWhole, -1.0);
    m_zoomBox->addItem(texts.zoomWidth, -2.0);
    for (const int percent : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_findEdit = new QLineEdit(this);
    m_findEdit->setPlaceholderText(texts.find);
    m_findEdit->setAccessibleName(texts.find);
    // Room for a word or two to find, however long the buttons' captions beside it are.
    m_findEdit->setMinimumWidth(m_findEdit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 16);
    auto *findNextButton = toolButton(this, texts.findNext, QStyle::SP_CustomBase);
    auto *printButton = toolButton(this, texts.print, QStyle::SP_CustomBase);
    auto *pdfButton = toolButton(this, texts.savePdf, QStyle::SP_CustomBase);
    auto *picturesButton = toolButton(this, texts.savePictures, QStyle::SP_CustomBase);
    auto *exportButton = toolButton(this, texts.saveAs, QStyle::SP_CustomBase);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *exportMenu = new QMenu(exportButton);
    for (const ExportFormat &format : exportFormats()) {
        if (format.destination == ReportDestination::Pdf)
            continue; // it has a button of its own
        QAction *action = exportMenu->addAction(texts.*format.filter);
        connect(action, &QAction::triggered, this, [this, &format] { saveAs(format); });
    }
    exportButton->setMenu(exportMenu);
    m_pictureZoom = new QDoubleSpinBox(this);
    m_pictureZoom->setRange(0.25, 8);
    m_pictureZoom->setSingleStep(0.25);
    m_pictureZoom->setValue(1);
    m_pictureZoom->setPrefix(QStringLiteral("\u00d7"));
    m_pictureZoom->setToolTip(texts.pictureZoom);
    m_pictureZoom->setAccessibleName(texts.pictureZoom);
    auto *closeButton = toolButton(this, texts.close, QStyle::SP_CustomBase);
    for (QWidget *w : std::initializer_list<QWidget *>{
             first, previous, m_pageBox, next, last, m_zoomBox, m_findEdit, findNextButton,
             printButton, pdfButton, picturesButton, exportButton, m_pictureZoom})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(closeButton);

    m_view = new PageView(report);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *statusRow = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(240);
    m_progress->hide();
    m_cancel = new QPushButton(texts.cancel, this);
    m_cancel->setAutoDefault(false); // Enter in the find box finds, it does not cancel
    m_cancel->hide();
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    statusRow->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(statusRow);

    connect(first, &QToolButton::clicked, this, [this] { setPage(0); });
    connect(previous, &QToolButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(next, &QToolButton::clicked, this, [this] { setPage(m_page + 1); });
    connect(last, &QToolButton::clicked, this, [this] { setPage(pageCount() - 1); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != m_page)
            setPage(v - 1);
    });
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) {
        const double v = m_zoomBox->itemData(i).toDouble();
        setZoom(v == -1.0   ? ZoomMode::WholePage
                : v == -2.0 ? ZoomMode::PageWidth
                            : ZoomMode::Factor,
                v);
    });
    connect(m_view, &PageView::zoomStep, this,
            [this](int steps) { setZoom(ZoomMode::Factor, m_zoom * std::pow(1.1, steps)); });
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findNext(m_findEdit->text()); });
    connect(findNextButton, &QToolButton::clicked, this, [this] { findNext(m_findEdit->text()); });
    connect(printButton, &QToolButton::clicked, this, &ReportPreview::print);
    connect(pdfButton, &QToolButton::clicked, this, &ReportPreview::savePdf);
    connect(picturesButton, &QToolButton::clicked, this, &ReportPreview::savePictures);
    connect(closeButton, &QToolButton::clicked, this, &ReportPreview::reject);
    connect(m_cancel, &QPushButton::clicked, this, &ReportPreview::cancelPreparation);
    m_zoomBox->setCurrentIndex(1);
    updateStatus();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setPreparation(std::function<void(LayoutObserver &)> prepare)
{
    m_prepare = std::move(prepare);
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_prepare) {
        // Once the window is on the screen: the pages then appear as they are made.
        QTimer::singleShot(0, this, &ReportPreview::runPreparation);
    } else {
        refresh();
    }
}

void ReportPreview::runPreparation()
{
    auto prepare = std::move(m_prepare);
    m_prepare = nullptr;
    m_preparing = true;
    m_cancelled = false;
    m_progress->setValue(0);
    m_progress->show();
    m_cancel->show();
    m_sinceEvents.start();
    updateStatus();
    try {
        prepare(*this);
    } catch (const EngineError &e) {
        m_dialogs.errorBox(this, e.message());
    } catch (const std::bad_alloc &) {
        // The pages made so far are what filled the memory: they go.
        m_report.clear();
        m_dialogs.errorBox(this, m_texts.notEnoughMemory.arg(m_texts.caption));
    }
    m_preparing = false;
    m_progress->hide();
    m_cancel->hide();
    refresh();
    if (m_closeWhenDone)
        QDialog::reject();
}

bool ReportPreview::pageFinished(const PreparedReport &, int index)
{
    if (index == 0 || index == m_page)
        refresh();
    keepResponsive();
    return !m_cancelled;
}

bool ReportPreview::progress(qint64 done, qint64 total)
{
    if (total > 0 && m_sinceEvents.elapsed() >= 50) {
        m_progress->setMaximum(1000);
        m_progress->setValue(int(done * 1000 / total));
    }
    keepResponsive();
    return !m_cancelled;
}

void ReportPreview::keepResponsive()
{
    // The layout runs on this thread; let the window answer the user now and then.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < 50)
        return;
    updateStatus();
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void ReportPreview::cancelPreparation()
{
    if (m_preparing)
        m_cancelled = true;
}

void ReportPreview::reject()
{
    if (m_preparing) {
        cancelPreparation();
        m_closeWhenDone = true;
        return;
    }
    QDialog::reject();
}

void ReportPreview::setPage(int index)
{
    m_page = std::clamp(index, 0, std::max(0, pageCount() - 1));
    refresh();
}

void ReportPreview::setZoom(ZoomMode mode, double factor)
{
    m_zoomMode = mode;
    if (mode == ZoomMode::Factor)
        m_zoom = std::clamp(factor, kMinZoom, kMaxZoom);
    refresh();
}

double ReportPreview::fittedZoom() const
{
    if (pageCount() == 0)
        return 1;
    const QSizeF mm = m_report.pages[size_t(m_page)].sizeMm;
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    const double byWidth = room.width() / (mm.width() / 25.4 * 96.0);
    const double byHeight = room.height() / (mm.height() / 25.4 * 96.0);
    const double z = m_zoomMode == ZoomMode::WholePage ? std::min(byWidth, byHeight) : byWidth;
    return std::clamp(z, kMinZoom, kMaxZoom);
}

void ReportPreview::refresh()
{
    if (m_zoomMode != ZoomMode::Factor)
        m_zoom = fittedZoom();
    if (pageCount() > 0) {
        m_page = std::clamp(m_page, 0, pageCount() - 1);
        m_view->showPage(m_page, m_zoom, m_highlight);
    }
    updateStatus();
}

void ReportPreview::updateStatus()
{
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setRange(1, std::max(1, pageCount()));
    m_pageBox->setValue(m_page + 1);
    m_status->setText(statusText());
}

QString ReportPreview::statusText() const
{
    QString text = pageCount() == 0 && m_preparing
                       ? m_texts.preparing
                       : m_texts.pageOf.arg(pageCount() == 0 ? 0 : m_page + 1).arg(pageCount());
    for (const QString &note : m_report.notes)
        text += QStringLiteral("; ") + note;
    return text;
}

bool ReportPreview::findNext(const QString &text)
{
    if (text.isEmpty() || pageCount() == 0)
        return false;
    if (text.compare(m_highlight, Qt::CaseInsensitive) != 0)
        m_findPage = m_page - 1;
    const int count = pageCount();
    for (int step = 1; step <= count; ++step) {
        const int index = (m_findPage + step) % count;
        const PreparedPage &page = m_report.pages[size_t(index)];
        for (const PageItem &item : page.items) {
            if (item.kind != ItemKind::Text)
                continue;
            // Run by run, as the marker is drawn.
            const QStringView run = QStringView(page.allText).mid(item.ref, item.fill2);
            if (run.contains(text, Qt::CaseInsensitive)) {
                m_findPage = index;
                m_highlight = text;
                m_page = index;
                refresh();
                // Scrolled into sight: the view draws 96 dots an inch times the zoom.
                const double px = 96.0 * m_zoom / 25.4;
                m_scroll->ensureVisible(int(item.x * px) + 10, int(item.y * px) + 10, 80, 80);
                return true;
            }
        }
    }
    m_highlight.clear();
    refresh();
    m_status->setText(m_texts.notFound.arg(text));
    return false;
}

void ReportPreview::guarded(const QString &what, const std::function<void()> &action)
{
    try {
        action();
    } catch (const EngineError &e) {
        m_dialogs.errorBox(this, e.message());
    } catch (const std::bad_alloc &) {
        m_dialogs.errorBox(this, m_texts.notEnoughMemory.arg(what));
    }
}

void ReportPreview::print()
{
    if (pageCount() == 0 || !printHandler)
        return;
    guarded(m_texts.print, [this] { printHandler(m_report, this); });
}

void ReportPreview::savePdf()
{
    const QString path = m_dialogs.saveFileName(this, m_texts.saveCaption, m_texts.pdfFilter,
                                                QString(), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    guarded(QDir::toNativeSeparators(path), [&] { writePdf(m_report, path); });
}

void ReportPreview::savePictures()
{
    const QString path = m_dialogs.saveFileName(
        this, m_texts.saveCaption, m_texts.jpegFilter + QStringLiteral(";;") + m_texts.tiffFilter,
        QString(), QStringLiteral("jpg"));
    if (path.isEmpty())
        return;
    guarded(QDir::toNativeSeparators(path), [&] {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
            writeTiff(m_report, path, pictureZoom());
        else
            writeJpegs(m_report, path, pictureZoom());
    });
}

void ReportPreview::saveAs(const ExportFormat &format)
{
    const QString path = m_dialogs.saveFileName(this, m_texts.saveCaption, m_texts.*format.filter,
                                                QString(), QLatin1String(format.suffix));
    if (path.isEmpty())
        return;
    guarded(QDir::toNativeSeparators(path), [&] { format.write(m_report, path); });
}

double ReportPreview::pictureZoom() const
{
    return m_pictureZoom->value();
}

void ReportPreview::setPictureZoom(double zoom)
{
    m_pictureZoom->setValue(zoom);
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageDown:
        setPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        setPage(m_page - 1);
        return;
    case Qt::Key_Home:
        setPage(0);
        return;
    case Qt::Key_End:
        setPage(pageCount() - 1);
        return;
    case Qt::Key_F3:
        findNext(m_findEdit->text());
        return;
    case Qt::Key_P:
        if (ctrl) {
            print();
            return;
        }
        break;
    case Qt::Key_F:
        if (ctrl) {
            m_findEdit->setFocus();
            m_findEdit->selectAll();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_zoomMode != ZoomMode::Factor)
        refresh();
}

} // namespace report
