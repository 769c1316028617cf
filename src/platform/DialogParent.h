#pragma once

class QWidget;

// The window a message box or file dialog belongs to: the window the user is working in.
// An error met while an edit form is open belongs to that form, so showing it never brings
// the main window up over the form; with no window active, the caller's window serves.
QWidget *DialogParent(QWidget *callerWindow);
