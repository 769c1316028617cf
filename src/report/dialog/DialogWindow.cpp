#include "DialogWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace report {

namespace {

const QDate kDayZero(1899, 12, 30); // day 0 of the stored dates

QString editorText(const QString &stored)
{
    QString t = stored;
    return t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

DialogWindow::DialogWindow(DialogPage &page, QWidget *parent) : QDialog(parent), m_page(page)
{
    setWindowTitle(page.caption);
    bool hasOk = false;
    build(page.controls, this, &hasOk);
    QSize size(int(std::lround(page.width)), int(std::lround(page.height)));
    if (!hasOk) {
        auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        const QSize hint = box->sizeHint();
        box->setGeometry(std::max(0, size.width() - hint.width() - 8), size.height(), hint.width(),
                         hint.height());
        size.rheight() += hint.height() + 8;
    }
    setFixedSize(size);
    connect(this, &QDialog::accepted, this, &DialogWindow::writeBack);
}

bool DialogWindow::showPage(DialogPage &page, QWidget *parent)
{
    DialogWindow window(page, parent);
    return window.exec() == QDialog::Accepted;
}

void DialogWindow::build(std::vector<DialogControl> &controls, QWidget *parent, bool *hasOk)
{
    for (DialogControl &c : controls) {
        QWidget *w = nullptr;
        switch (c.kind) {
        case DialogControlKind::Label:
            w = new QLabel(c.caption, parent);
            break;
        case DialogControlKind::Edit:
            w = new QLineEdit(c.text, parent);
            break;
        case DialogControlKind::Memo:
            w = new QPlainTextEdit(editorText(c.text), parent);
            break;
        case DialogControlKind::ComboBox: {
            auto *combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->addItems(c.items);
            combo->setCurrentIndex(c.itemIndex);
            combo->setEditText(c.text);
            w = combo;
            break;
        }
        case DialogControlKind::ListBox: {
            auto *list = new QListWidget(parent);
            list->addItems(c.items);
            list->setCurrentRow(c.itemIndex);
            w = list;
            break;
        }
        case DialogControlKind::CheckBox: {
            auto *box = new QCheckBox(c.caption, parent);
            box->setChecked(c.checked);
            w = box;
            break;
        }
        case DialogControlKind::RadioButton: {
            auto *radio = new QRadioButton(c.caption, parent);
            radio->setChecked(c.checked);
            w = radio;
            break;
        }
        case DialogControlKind::DateEdit: {
            auto *date = new QDateEdit(kDayZero.addDays(qint64(std::floor(c.date))), parent);
            date->setCalendarPopup(true);
            w = date;
            break;
        }
        case DialogControlKind::Button: {
            auto *button = new QPushButton(c.caption, parent);
            if (c.modalResult == kModalOk) {
                *hasOk = true;
                button->setDefault(true);
                connect(button, &QPushButton::clicked, this, &QDialog::accept);
            } else if (c.modalResult != 0) {
                connect(button, &QPushButton::clicked, this, &QDialog::reject);
            }
            w = button;
            break;
        }
        case DialogControlKind::GroupBox:
            w = new QGroupBox(c.caption, parent);
            break;
        case DialogControlKind::Other:
            break;
        }
        if (!w)
            continue;
        w->setObjectName(c.name);
        w->setGeometry(int(std::lround(c.left)), int(std::lround(c.top)), int(std::lround(c.width)),
                       int(std::lround(c.height)));
        w->setVisible(c.visible);
        m_widgets.emplace_back(&c, w);
        if (!c.children.empty())
            build(c.children, w, hasOk);
    }
}

void DialogWindow::writeBack()
{
    for (auto &[c, w] : m_widgets) {
        switch (c->kind) {
        case DialogControlKind::Edit:
            c->text = static_cast<QLineEdit *>(w)->text();
            break;
        case DialogControlKind::Memo:
            c->text = static_cast<QPlainTextEdit *>(w)->toPlainText().replace(
                u'\n', QLatin1String("\r\n"));
            break;
        case DialogControlKind::ComboBox: {
            auto *combo = static_cast<QComboBox *>(w);
            c->text = combo->currentText();
            c->itemIndex = int(c->items.indexOf(c->text));
            break;
        }
        case DialogControlKind::ListBox:
            c->itemIndex = static_cast<QListWidget *>(w)->currentRow();
            break;
        case DialogControlKind::CheckBox:
            c->checked = static_cast<QCheckBox *>(w)->isChecked();
            break;
        case DialogControlKind::RadioButton:
            c->checked = static_cast<QRadioButton *>(w)->isChecked();
            break;
        case DialogControlKind::DateEdit:
            c->date = double(kDayZero.daysTo(static_cast<QDateEdit *>(w)->date()));
            break;
        case DialogControlKind::Label:
        case DialogControlKind::Button:
        case DialogControlKind::GroupBox:
        case DialogControlKind::Other:
            break;
        }
    }
}

} // namespace report
