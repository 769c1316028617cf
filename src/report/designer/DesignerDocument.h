#pragma once

#include "platform/PlatformTexts.h"
#include "report/template/ReportModel.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>

namespace report {

// The template being designed, its file and its history. Every change goes through
// change(): the edit works on a copy, the copy is read again from what the writer makes of
// it (so the typed members are those the engine will read), and one undo step records it.
class DesignerDocument : public QObject
{
    Q_OBJECT

public:
    explicit DesignerDocument(QObject *parent = nullptr);

    const ReportTemplate &model() const { return m_model; }
    QUndoStack &undoStack() { return m_undo; }
    // The file the template was opened from or saved to; empty for a new one.
    const QString &path() const { return m_path; }
    bool isModified() const { return !m_undo.isClean(); }

    // Starts again on a template (new or opened): no history, not modified.
    void reset(const ReportTemplate &model, const QString &path);
    // Applies `edit` as one undoable step named `text`. An edit that changes nothing
    // written leaves no step. Commands of the same mergeId in a row merge. An edit whose
    // template would not read back (a control character in a text) is not made: refused()
    // tells why, and the template stays as it was.
    void change(const QString &text, const std::function<void(ReportTemplate &)> &edit,
                int mergeId = -1);
    // Writes the template to `path` (through the safe file writer); afterwards the
    // document is that file and not modified. Throws EngineError when it cannot be written
    // (nothing changes then).
    void saveAs(const QString &path, const PlatformTexts &texts);

    // What the writer makes of a template, read back.
    static ReportTemplate normalized(const ReportTemplate &model);

signals:
    void changed();
    void refused(const QString &message);

private:
    void setModel(const ReportTemplate &model);

    ReportTemplate m_model;
    QString m_path;
    QUndoStack m_undo;
};

} // namespace report
