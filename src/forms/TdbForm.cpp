#include "TdbForm.h"

#include "FormEvents.h"

#include "platform/WindowPlacement.h"

#include <QKeyEvent>
#include <QShowEvent>

TdbForm::TdbForm(FormEvents *events, QWidget *parent) : QDialog(parent), m_events(events)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

void TdbForm::keyPressEvent(QKeyEvent *event)
{
    if (handleFormKey(event))
        return;
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TdbForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred on the screen each time it is shown.
    CentreOnScreen(*this);
    if (m_events)
        m_events->OnAllFormShow(this);
}
