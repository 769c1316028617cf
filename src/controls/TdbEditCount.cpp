#include "TdbEditCount.h"

TdbEditCount::TdbEditCount(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setText(QString());
}
