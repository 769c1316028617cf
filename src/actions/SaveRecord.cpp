#include "ActionDispatcher.h"

#include "SaveStatement.h"
#include "controls/TdbButton.h"
#include "controls/TdbImageDataBase.h"
#include "platform/FormBase.h"
#include "project/Project.h"
#include "search/Dictionaries.h"

#include <QWidget>

void ActionDispatcher::saveRecord(TdbButton *button, FormBase &form)
{
    Project &p = m_project;
    const SaveStatement s = BuildSaveStatement(button, form, p);
    const QString table = button->dbGeneralTable;
    if (s.insert) {
        if (s.sql.isEmpty()) {
            notice(p.LangStrings.No_data_to_add, p.LangStrings.Error);
            return;
        }
        p.connection().execute(s.sql, s.blobs);
        m_insertedBy.insert(button, p.connection().lastInsertRowId());
        // The pictures leave their controls only once they are safely in the database.
        if (button->dbDoCloseForm)
            for (TdbImageDataBase *image : s.pictures)
                image->Clear();
        FillDictionaries(p, table);
        form.Hint = table;
        if (button->dbDoCloseForm) {
            button->dbParentTable.clear();
            button->dbParentTableId = -1;
            form.widget()->close();
        }
        button->dbDoCloseForm = true;
        return;
    }
    if (s.sql.isEmpty()) {
        // Nothing to write: the form closes as after any update, with nothing to report.
        form.widget()->close();
        return;
    }
    p.connection().execute(s.sql, s.blobs);
    for (TdbImageDataBase *image : s.pictures)
        image->Clear();
    form.Hint = table;
    FillDictionaries(p, table);
    form.widget()->close();
}
