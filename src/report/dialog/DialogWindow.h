#pragma once

#include "report/template/DialogPage.h"

#include <QDialog>

#include <utility>
#include <vector>

class QWidget;

namespace report {

// A template's dialog form on screen: each control where the template places it, the
// buttons closing it with their modal result (a form without an OK button gets OK and
// Cancel below its controls). accepted() writes what the user gave back into the page.
class DialogWindow : public QDialog
{
    Q_OBJECT

public:
    DialogWindow(DialogPage &page, QWidget *parent = nullptr);

    // Shows the page modally; true when it was closed with OK, its values written back.
    static bool showPage(DialogPage &page, QWidget *parent);

private:
    void build(std::vector<DialogControl> &controls, QWidget *parent, bool *hasOk);
    void writeBack();

    DialogPage &m_page;
    std::vector<std::pair<DialogControl *, QWidget *>> m_widgets;
};

} // namespace report
