#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QDateTimeEdit;

// The picker's two kinds and its two built-in date displays, with the designer's names.
enum TDateTimeKind : std::uint8_t
{
    dtkDate,
    dtkTime
};

enum TDTDateFormat : std::uint8_t
{
    dfShort,
    dfLong
};

// A date or a time bound to a column: an optional check box (ticked when the control has
// a value) beside a date-time edit, with a calendar pop-up for dates.
//
// The picker always holds a whole date-time: a date picker keeps the time it was given and
// a time picker the date, as the user edits only the part the picker shows. The values
// carry no time zone (Qt::UTC), as stored texts have none.
class TdbDateTimePicker : public QWidget
{
    Q_OBJECT
public:
    explicit TdbDateTimePicker(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    // Name of a month calendar or date picker of the same form that holds the date
    // belonging to this picker.
    QString dbCalendarControl;
    // The search's comparison operator: "=", ">", ">=", "<", "<=".
    QString dbFilter;
    // Whether the check box is ticked on a new record.
    bool dbDefaultChecked = false;
    QString dbIncremSearch;

    // "yyyy-mm-dd hh:nn:ss.000" (milliseconds always 000). Writing accepts a date, a date
    // and a time, or a time alone (on 1899-12-30); a text that is none of these throws
    // EngineError and leaves the value as it was.
    QString dbStringDateTime() const;
    void setDbStringDateTime(const QString &text);
    // The date alone, "yyyy-mm-dd 00:00:00.000".
    QString dbGetDate() const;
    // The time alone on the zero date, "1899-12-30 hh:nn:ss.000".
    QString dbGetTime() const;

    const QDateTime &dateTime() const { return FDateTime; }
    // Sets the value without a change signal (the program, not the user, changed it); an
    // invalid QDateTime is ignored.
    void setDateTime(const QDateTime &value);

    TDateTimeKind kind() const { return FKind; }
    void setKind(TDateTimeKind kind);
    TDTDateFormat dateFormat() const { return FDateFormat; }
    void setDateFormat(TDTDateFormat format);
    // The designer's custom display format (Windows picker language); empty for the
    // built-in display of the kind and date format.
    const QString &format() const { return FFormat; }
    void setFormat(const QString &format);
    // The Qt display format in effect.
    QString displayFormat() const;

    bool showCheckbox() const { return FShowCheckbox; }
    void setShowCheckbox(bool show);
    // Whether the check box is ticked; the value can be edited only while it is (or while
    // there is no check box).
    bool checked() const { return FChecked; }
    void setChecked(bool checked);

    QCheckBox *checkBox() const { return FCheckBox; }
    QDateTimeEdit *editor() const { return FEditor; }

signals:
    // The user changed the value or ticked or cleared the check box.
    void changed();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void editorChanged(const QDateTime &value);
    void checkBoxClicked(bool checked);
    void updateEditor();

    QCheckBox *FCheckBox;
    QDateTimeEdit *FEditor;
    QDateTime FDateTime;
    // The display format last given to the edit, and whether the picker was ever shown.
    QString FEditorFormat;
    bool FShown = false;
    TDateTimeKind FKind = dtkDate;
    TDTDateFormat FDateFormat = dfShort;
    QString FFormat;
    bool FShowCheckbox = false;
    bool FChecked = true;
};
