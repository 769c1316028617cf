#include "ReportRun.h"

#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/TemporaryExportFile.h"
#include "report/dialog/DialogWindow.h"
#include "report/engine/ReportLayout.h"
#include "report/expr/DialogValues.h"
#include "report/output/ExportFormats.h"
#include "report/preview/ReportPreview.h"
#include "report/render/ReportWriters.h"
#include "report/template/TemplateReader.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include <new>

namespace report {

namespace {

// A report with one empty A4 page, for a button that names no template.
ReportTemplate emptyTemplate()
{
    ReportTemplate t;
    t.pages.emplace_back();
    t.dataSets.push_back({QStringLiteral("frxDBDataset"), ReportDataSet::reportAlias()});
    return t;
}

QString picturePath(DialogService &dialogs, QWidget *parent, const PreviewTexts &texts, bool tiff)
{
    return dialogs.saveFileName(parent, texts.saveCaption,
                                tiff ? texts.tiffFilter : texts.jpegFilter, QString(),
                                tiff ? QStringLiteral("tif") : QStringLiteral("jpg"));
}

// Nothing a template names or a column holds may end the program: memory that runs out
// ends this report, whose pages go with the error, and the program carries on.
EngineError outOfMemory(const ReportRequest &request)
{
    const QString name = request.templatePath.isEmpty()
                             ? ReportDataSet::reportAlias()
                             : QDir::toNativeSeparators(request.templatePath);
    return EngineError(PreviewTexts::forLanguage(request.languageId).notEnoughMemory.arg(name));
}

ReportOutcome produce(ReportRequest &request, DialogService &dialogs, ShellService &shell)
{
    const ReportTemplate tpl =
        request.templatePath.isEmpty() ? emptyTemplate() : readTemplateFile(request.templatePath);
    const FormatSettings settings = FormatSettings::forUser(request.languageId);
    const PreviewTexts texts = PreviewTexts::forLanguage(request.languageId);
    DialogValues given;
    ReportLayout layout(tpl, request.data, settings);
    PreparedReport prepared;
    ReportOutcome outcome;
    // The template's forms come first; their values are the report's to read.
    std::vector<DialogPage> forms = dialogPagesOf(tpl);
    if (!forms.empty()) {
        if (!request.showDialog)
            request.showDialog = DialogWindow::showPage;
        for (DialogPage &form : forms)
            if (!request.showDialog(form, request.parent)) {
                outcome.cancelled = true;
                return outcome;
            }
        given = DialogValues::fromPages(forms);
        layout.setDialogValues(&given);
    }
    auto finish = [&] {
        outcome.pageCount = int(prepared.pages.size());
        outcome.notes = prepared.notes;
        return outcome;
    };
    if (!request.print)
        request.print = printWithDialog;
    // The layout, with what the template reader had to mend told in the notes as well.
    auto prepare = [&](LayoutObserver *observer) {
        layout.run(prepared, observer);
        for (const TemplateWarning &w : tpl.warnings)
            prepared.addNote(w.message);
    };

    switch (request.destination) {
    case ReportDestination::Print:
        prepare(nullptr);
        request.print(prepared, request.parent);
        return finish();
    case ReportDestination::Xlsx:
    case ReportDestination::Rtf:
    case ReportDestination::Pdf:
    case ReportDestination::Html:
    case ReportDestination::Odt:
    case ReportDestination::Ods: {
        const ExportFormat &format = *exportFormat(request.destination);
        prepare(nullptr);
        const QString path = TemporaryExportName(QLatin1Char('.') + QLatin1String(format.suffix));
        format.write(prepared, path);
        outcome.files = {path};
        if (request.open)
            request.open(path);
        else
            shell.openUrl(path);
        return finish();
    }
    case ReportDestination::Jpeg:
    case ReportDestination::Tiff: {
        const bool tiff = request.destination == ReportDestination::Tiff;
        prepare(nullptr);
        const QString path = picturePath(dialogs, request.parent, texts, tiff);
        if (path.isEmpty())
            return finish();
        if (tiff) {
            writeTiff(prepared, path, request.pictureZoom);
            outcome.files = {path};
        } else {
            outcome.files = writeJpegs(prepared, path, request.pictureZoom);
        }
        return finish();
    }
    case ReportDestination::Preview:
        break;
    }

    ReportPreview preview(prepared, dialogs, texts, request.parent);
    preview.printHandler = request.print;
    preview.setPreparation([&](LayoutObserver &observer) {
        // Once the pages are there, or the error that stopped them has been shown.
        const auto shown = qScopeGuard([&] {
            if (request.onPreviewShown)
                QTimer::singleShot(0, &preview, [&] { request.onPreviewShown(&preview); });
        });
        try {
            prepare(&observer);
        } catch (const std::bad_alloc &) {
            prepared.clear();
            throw outOfMemory(request);
        }
    });
    preview.exec();
    return finish();
}

} // namespace

ReportOutcome runReport(ReportRequest request, DialogService &dialogs, ShellService &shell)
{
    try {
        return produce(request, dialogs, shell);
    } catch (const std::bad_alloc &) {
        throw outOfMemory(request);
    }
}

} // namespace report
