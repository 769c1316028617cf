#pragma once

#include "DbEnums.h"

#include <QIcon>
#include <QList>
#include <QPushButton>
#include <QString>

#include <optional>

// An action button: what a click does (dbActionType) and the settings of that action. The
// builder fills the settings from forms.xml and the actions read them; apart from the
// constructor defaults and the icon the class is a carrier of settings.
class TdbButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TdbButton(QWidget *parent = nullptr);

    TActionDbType dbActionType = adbSearch;
    // Comma-separated names of the controls of this button's form that the action reads.
    QString dbListControls;
    // Comma-separated Table.Field columns of a search result, and their captions.
    QString dbListFields;
    QString dbListFieldsNames;
    // Name of the result grid on the same form.
    QString dbResultControl;
    QString dbGeneralTable;
    // Name of the form the action opens.
    QString dbFormName;
    // Run-time: id of the record the form currently edits, -1 for none.
    qint64 dbGeneralTableId = 0;
    QString dbSortField;
    bool dbSortAsc = true;
    // Run-time: the parent record a new record is linked to, -1 for none.
    QString dbParentTable;
    qint64 dbParentTableId = -1;
    // Run-time: whether saving closes the form.
    bool dbDoCloseForm = true;
    bool dbConfirmDelete = false;
    QString dbSQL;
    QString dbReportFile;
    TReportOpenIn dbReportOpenIn = rpoPreview;

    // The built-in icon's name. Writing it selects the image index when the name is one of
    // the built-in names (exact case); any other text is kept but leaves the glyph alone.
    const QString &dbIconName() const { return FIconName; }
    void SetdbIconName(const QString &value);

    // The image list the glyph is taken from (the main window's button icons) and the
    // index into it; -1, or an index the list does not have, shows no glyph.
    void setImages(const QList<QIcon> &images);
    const QList<QIcon> &images() const { return FImages; }
    int imageIndex() const { return FImageIndex; }
    void setImageIndex(int index);

    // Index of a built-in icon name in the button image list: -1 for "none", nullopt for a
    // name that is not built in.
    static std::optional<int> builtInIconIndex(const QString &name);

private:
    void updateGlyph();

    QString FIconName;
    QList<QIcon> FImages;
    int FImageIndex = -1;
};
