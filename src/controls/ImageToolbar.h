#pragma once

#include "ControlIcons.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class QToolButton;

// The little toolbar that floats over a picture field while the mouse is on it: Open, Save
// and Delete, from left to right, 26 x 26 buttons with 24 x 24 pictures. It is not a child
// of the picture but its sibling in the same container, so that it can be drawn over the
// picture and still be clicked; the picture field places, shows and hides it.
class ImageToolbar : public QWidget
{
    Q_OBJECT
public:
    // The pictures are open, save and delete (see ImageDataBaseIcons); a form loader draws
    // them once for all its picture fields.
    explicit ImageToolbar(QWidget *parent = nullptr,
                          const QList<QIcon> &icons = ImageDataBaseIcons());

    QToolButton *toolButtonOpen() const { return FOpen; }
    QToolButton *toolButtonSave() const { return FSave; }
    QToolButton *toolButtonDelete() const { return FDelete; }

signals:
    // The mouse left the toolbar (the picture field decides whether it goes away).
    void mouseLeft();

protected:
    void leaveEvent(QEvent *event) override;

private:
    QToolButton *FOpen;
    QToolButton *FSave;
    QToolButton *FDelete;
};
