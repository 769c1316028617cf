#pragma once

#include "report/template/ReportModel.h"

#include <QUndoCommand>

#include <functional>

namespace report {

// One change of the template: the whole model before and after it, so that undo gives
// back exactly what there was (the template is small; its pictures' bytes are shared).
// Commands with the same merge id that follow each other become one (arrow-key moves).
class ModelCommand : public QUndoCommand
{
public:
    using Apply = std::function<void(const ReportTemplate &)>;

    ModelCommand(const QString &text, ReportTemplate before, ReportTemplate after, Apply apply,
                 int mergeId = -1);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    ReportTemplate m_before, m_after;
    Apply m_apply;
    int m_mergeId;
};

} // namespace report
