#include "TdbMonthCalendar.h"

#include "project/DateTimeText.h"
#include "project/SqlText.h"

QString TdbMonthCalendar::dbStringDateTime() const
{
    return StoredDateText(selectedDate());
}

void TdbMonthCalendar::setDbStringDateTime(const QString &text)
{
    const std::optional<QDateTime> value = ReadDateTimeText(text);
    setSelectedDate(value ? value->date() : ZeroDate());
}

QString TdbMonthCalendar::dbGetDate() const
{
    return StoredDateText(selectedDate());
}
