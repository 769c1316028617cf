#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

class Project;
class QKeyEvent;
class QObject;
class QPushButton;
class QWidget;

// What a form is to the rest of the engine: the owner of its components, listed in
// creation order and found by name without regard to case (Qt's own internal children,
// such as a combo box's view, never appear here), and the Hint through which an edit form
// answers the action that showed it.
class FormBase
{
public:
    virtual ~FormBase() = default;

    virtual QWidget *widget() = 0;
    // The widget the form's controls are placed on: the form itself, or the central widget
    // of a main window, whose menu bar is not part of the client area.
    virtual QWidget *clientArea() { return widget(); }
    virtual void setClientSize(int width, int height);
    // The least size a sizeable form of that design size may be given.
    static QSize SizeableMinimum(const QSize &designSize, const QWidget &window);
    // A sizeable border with minimise and maximise boxes, or a fixed single border with
    // the system menu and the minimise box only.
    virtual void setSizeable(bool sizeable);
    bool isSizeable() const { return m_sizeable; }
    QString name() const;
    // Shows the form and waits until it closes (a dialog's own loop); a form that cannot be
    // modal is just shown.
    virtual void showModal();

    Project *project() const { return m_project; }
    void setProject(Project *project) { m_project = project; }

    const QList<QObject *> &components() const { return m_components; }
    // Adds a component under its objectName. Throws EngineError when the name is not a
    // valid identifier or another component of this form already has it (ignoring case).
    void addComponent(QObject *component);
    void removeComponent(QObject *component);
    QObject *findComponent(const QString &name) const;
    template <typename T> T *findComponentAs(const QString &name) const
    {
        return dynamic_cast<T *>(findComponent(name));
    }

    QString Hint;
    // Shown for a new record (not a loaded one): the focus goes to its first field when it
    // is shown, not to a page control or panel before it.
    bool shownForNewRecord = false;

    // The button Enter presses and the one Esc presses (a form's save and close buttons).
    QPointer<QPushButton> defaultButton;
    QPointer<QPushButton> cancelButton;
    // Enter and Esc that no control of the form took: presses the form's default or cancel
    // button. Returns whether the key was used.
    bool handleFormKey(QKeyEvent *event);

    // The form's windowed controls in tab order, depth first (each control followed by its
    // own children), as the builder ordered them.
    QList<QPointer<QWidget>> tabOrderList;

    // The form that owns a control: the nearest form up its parent chain.
    static FormBase *ownerOf(const QObject *control);
    // Letters, digits and underscores, not starting with a digit.
    static bool isValidIdentifier(const QString &name);

private:
    QList<QObject *> m_components;
    // The same components by case-folded name, so finding one does not scan the form.
    QHash<QString, QObject *> m_byName;
    Project *m_project = nullptr;
    bool m_sizeable = true;
};
