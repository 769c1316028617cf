#include "TdbForm.h"

#include "FormEvents.h"
#include "GridStatusLine.h"

#include "controls/TdbStringGridEx.h"

#include "platform/WindowPlacement.h"

#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStatusBar>

TdbForm::TdbForm(FormEvents *events, QWidget *parent) : QDialog(parent), m_events(events)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

void TdbForm::keyPressEvent(QKeyEvent *event)
{
    if (handleFormKey(event))
        return;
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TdbForm::closeEvent(QCloseEvent *event)
{
    if (isVisible() && m_events && !m_events->OnCloseQuery(this)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TdbForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_stripChecked) {
        m_stripChecked = true;
        for (QObject *component : components())
            if (qobject_cast<TdbStringGridEx *>(component)) {
                addStatusStrip();
                break;
            }
    }
    // Centred on the screen each time it is shown.
    CentreOnScreen(*this);
    if (m_events)
        m_events->OnAllFormShow(this);
}

void TdbForm::addStatusStrip()
{
    m_strip = new QStatusBar(this);
    m_strip->setObjectName(QStringLiteral("statusStrip"));
    m_strip->setSizeGripEnabled(isSizeable());
    auto *label = new QLabel(m_strip);
    label->setObjectName(QStringLiteral("recordCount"));
    m_strip->addWidget(label, 1);
    m_statusLine = new GridStatusLine(*this, label);
    const int height = m_strip->sizeHint().height();

    // Growing the form would move the controls anchored to its bottom; each is put back
    // where the designer placed it, which measures its distances from the grown form.
    QHash<QWidget *, QRect> placed;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != m_strip && !child->isWindow())
            placed.insert(child, child->geometry());
    const QSize grown = size() + QSize(0, height);
    if (isSizeable()) {
        setMinimumSize(minimumSize() + QSize(0, height));
        resize(grown);
    } else {
        setFixedSize(grown);
    }
    for (auto it = placed.cbegin(); it != placed.cend(); ++it)
        it.key()->setGeometry(it.value());
    m_strip->setGeometry(0, grown.height() - height, grown.width(), height);
    m_strip->show();
    m_statusLine->attachGrids();
}

void TdbForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_strip) {
        const int height = m_strip->height();
        m_strip->setGeometry(0, this->height() - height, width(), height);
    }
}
