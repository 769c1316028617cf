#pragma once

#include <QGraphicsView>

namespace report {

class DesignerDocument;

// One dialog form of the template, drawn as framed boxes with each control's caption or
// text at its place. A control dragged with the mouse is moved in one undo step (all the
// controls dragged together in one).
class DialogView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit DialogView(DesignerDocument &document, QWidget *parent = nullptr);

    // The form shown, counted in file order; -1 none.
    void setDialog(int dialog);
    int dialog() const { return m_dialog; }
    void rebuild();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DesignerDocument &m_document;
    QGraphicsScene m_scene;
    int m_dialog = -1;
};

} // namespace report
