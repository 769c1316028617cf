#include "DesignerDocument.h"

#include "ModelCommand.h"
#include "platform/EngineError.h"
#include "report/template/TemplateReader.h"
#include "report/template/TemplateWriter.h"

#include <QFileInfo>

namespace report {

DesignerDocument::DesignerDocument(QObject *parent) : QObject(parent), m_undo(this) {}

ReportTemplate DesignerDocument::normalized(const ReportTemplate &model)
{
    ReportTemplate t = readTemplateData(writeTemplateData(model), model.fileName);
    return t;
}

void DesignerDocument::setModel(const ReportTemplate &model)
{
    m_model = model;
    emit changed();
}

void DesignerDocument::reset(const ReportTemplate &model, const QString &path)
{
    m_undo.clear();
    m_path = path;
    m_model = model;
    m_model.fileName = path;
    m_undo.setClean();
    emit changed();
}

void DesignerDocument::change(const QString &text,
                              const std::function<void(ReportTemplate &)> &edit, int mergeId)
{
    ReportTemplate after = m_model;
    edit(after);
    try {
        after = normalized(after);
    } catch (const EngineError &e) {
        emit refused(e.message());
        return;
    }
    if (writeTemplateData(after) == writeTemplateData(m_model))
        return;
    m_undo.push(new ModelCommand(
        text, m_model, std::move(after), [this](const ReportTemplate &t) { setModel(t); },
        mergeId));
}

void DesignerDocument::saveAs(const QString &path, const PlatformTexts &texts)
{
    writeTemplateFile(m_model, path, texts);
    m_path = path;
    m_model.fileName = path;
    m_undo.setClean();
    emit changed();
}

} // namespace report
