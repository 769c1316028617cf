#include "GridStatusLine.h"

#include "controls/TdbStringGridEx.h"
#include "platform/FormBase.h"
#include "project/Lang.h"
#include "project/Project.h"

#include <QApplication>
#include <QLabel>

GridStatusLine::GridStatusLine(FormBase &form, QLabel *label)
    : QObject(label), m_form(form), m_label(label)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusChanged(now); });
}

void GridStatusLine::attachGrids()
{
    TdbStringGridEx *first = nullptr;
    for (QObject *component : m_form.components()) {
        auto *grid = qobject_cast<TdbStringGridEx *>(component);
        if (!grid)
            continue;
        if (!first)
            first = grid;
        connect(grid, &TdbStringGridEx::rowsChanged, this, [this, grid] {
            if (grid == m_grid || m_showingProgress)
                refresh();
        });
        connect(grid, &TdbStringGridEx::fillProgress, this, &GridStatusLine::showProgress);
    }
    if (!m_grid)
        follow(first);
}

void GridStatusLine::focusChanged(QWidget *now)
{
    auto *grid = qobject_cast<TdbStringGridEx *>(now);
    if (grid && grid != m_grid && FormBase::ownerOf(grid) == &m_form)
        follow(grid);
}

void GridStatusLine::follow(TdbStringGridEx *grid)
{
    m_grid = grid;
    refresh();
}

void GridStatusLine::showProgress(qint64 rowsRead)
{
    const Project *project = m_form.project();
    if (!project)
        return;
    m_showingProgress = true;
    m_label->setText(ReadingRecordsText(project->LangStrings, rowsRead));
}

void GridStatusLine::refresh()
{
    m_showingProgress = false;
    const Project *project = m_form.project();
    if (!m_grid || !project) {
        m_label->clear();
        return;
    }
    m_label->setText(RecordCountText(project->LangStrings, m_grid->RecordCount()));
}
