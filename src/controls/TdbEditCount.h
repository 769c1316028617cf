#pragma once

#include <QLineEdit>
#include <QString>

// Shows the record counter of a table: a new record shows the next counter value. Read-only
// when created; the builder applies the designer's ReadOnly setting afterwards.
class TdbEditCount : public QLineEdit
{
    Q_OBJECT
public:
    explicit TdbEditCount(QWidget *parent = nullptr);

    // The table whose record_count column the counter shows.
    QString dbTable;
    // The first counter value of the table.
    qint64 dbBeginValue = 0;
};
