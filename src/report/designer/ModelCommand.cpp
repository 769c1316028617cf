#include "ModelCommand.h"

namespace report {

ModelCommand::ModelCommand(const QString &text, ReportTemplate before, ReportTemplate after,
                           Apply apply, int mergeId)
    : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)),
      m_apply(std::move(apply)), m_mergeId(mergeId)
{
}

void ModelCommand::undo()
{
    m_apply(m_before);
}

void ModelCommand::redo()
{
    m_apply(m_after);
}

bool ModelCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const ModelCommand *>(other);
    if (!next || next->m_mergeId != m_mergeId || m_mergeId < 0)
        return false;
    m_after = next->m_after;
    return true;
}

} // namespace report
