#include "TdbDateTimePicker.h"

#include "PickerFormat.h"
#include "platform/EngineError.h"
#include "project/DateTimeText.h"
#include "project/SqlText.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace {

QDateTime withoutZone(const QDateTime &value)
{
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

} // namespace

TdbDateTimePicker::TdbDateTimePicker(QWidget *parent)
    : QWidget(parent), FCheckBox(new QCheckBox(this)), FEditor(new QDateTimeEdit(this)),
      FDateTime(withoutZone(QDateTime::currentDateTime()))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(FCheckBox);
    layout->addWidget(FEditor, 1);
    FCheckBox->setVisible(false);
    FCheckBox->setChecked(FChecked);
    setFocusProxy(FEditor);

    FEditor->setTimeSpec(Qt::UTC);
    // Dates from old records lie far back; the default lower bound is 1752.
    FEditor->setMinimumDate(QDate(100, 1, 1));
    updateEditor();

    connect(FEditor, &QDateTimeEdit::dateTimeChanged, this, &TdbDateTimePicker::editorChanged);
    connect(FCheckBox, &QCheckBox::clicked, this, &TdbDateTimePicker::checkBoxClicked);
}

QString TdbDateTimePicker::dbStringDateTime() const
{
    return StoredDateTimeText(FDateTime);
}

void TdbDateTimePicker::setDbStringDateTime(const QString &text)
{
    const std::optional<QDateTime> value = ReadDateTimeText(text);
    if (!value)
        throw EngineError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    setDateTime(*value);
}

QString TdbDateTimePicker::dbGetDate() const
{
    return StoredDateText(FDateTime.date());
}

QString TdbDateTimePicker::dbGetTime() const
{
    return StoredTimeText(FDateTime.time());
}

void TdbDateTimePicker::setDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return;
    FDateTime = withoutZone(value);
    const QSignalBlocker blocker(FEditor);
    FEditor->setDateTime(FDateTime);
}

void TdbDateTimePicker::setKind(TDateTimeKind kind)
{
    FKind = kind;
    updateEditor();
}

void TdbDateTimePicker::setDateFormat(TDTDateFormat format)
{
    FDateFormat = format;
    updateEditor();
}

void TdbDateTimePicker::setFormat(const QString &format)
{
    FFormat = format;
    updateEditor();
}

QString TdbDateTimePicker::displayFormat() const
{
    return FEditor->displayFormat();
}

void TdbDateTimePicker::setShowCheckbox(bool show)
{
    FShowCheckbox = show;
    FCheckBox->setVisible(show);
    updateEditor();
}

void TdbDateTimePicker::setChecked(bool checked)
{
    FChecked = checked;
    FCheckBox->setChecked(checked);
    updateEditor();
}

void TdbDateTimePicker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The built-in displays follow the regional settings the form is given.
    if (event->type() == QEvent::LocaleChange)
        updateEditor();
}

void TdbDateTimePicker::showEvent(QShowEvent *event)
{
    FShown = true;
    QWidget::showEvent(event);
}

void TdbDateTimePicker::editorChanged(const QDateTime &value)
{
    // The user edits only the part the picker shows; the other part stays as it was.
    if (FKind == dtkDate)
        FDateTime = QDateTime(value.date(), FDateTime.time(), Qt::UTC);
    else
        FDateTime = QDateTime(FDateTime.date(), value.time(), Qt::UTC);
    emit changed();
}

void TdbDateTimePicker::checkBoxClicked(bool checked)
{
    FChecked = checked;
    updateEditor();
    emit changed();
}

void TdbDateTimePicker::updateEditor()
{
    QString fallback;
    if (FKind == dtkTime)
        fallback = LongTimeFormat(locale());
    else if (FDateFormat == dfLong)
        fallback = locale().dateFormat(QLocale::LongFormat);
    else
        fallback = ShortDateFormat(locale());

    const QSignalBlocker blocker(FEditor);
    const QString format = PickerDisplayFormat(FFormat, fallback);
    // The builder sets a new picker's settings one by one and each comes here. Until the
    // picker is first on screen nobody can have moved the edit's cursor or typed into it,
    // so giving it the format and value it already shows again would change nothing.
    const bool unchanged = !FShown && format == FEditorFormat && FEditor->dateTime() == FDateTime;
    if (!unchanged) {
        FEditor->setDisplayFormat(format);
        FEditorFormat = format;
    }
    FEditor->setCalendarPopup(FKind == dtkDate);
    if (!unchanged)
        FEditor->setDateTime(FDateTime);
    FEditor->setEnabled(!FShowCheckbox || FChecked);
}
