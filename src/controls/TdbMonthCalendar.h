#pragma once

#include <QCalendarWidget>
#include <QString>

// A date bound to a column, picked from a month calendar.
class TdbMonthCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    using QCalendarWidget::QCalendarWidget;

    QString dbTable;
    QString dbField;
    // The search's comparison operator: "=", ">", ">=", "<", "<=".
    QString dbFilter;
    QString dbIncremSearch;

    // "yyyy-mm-dd 00:00:00.000". Writing accepts what a date picker accepts and keeps the
    // date part; a text that is no date/time selects 30 December 1899 instead of failing,
    // so a damaged stored value never stops a record from loading.
    QString dbStringDateTime() const;
    void setDbStringDateTime(const QString &text);
    QString dbGetDate() const;
};
