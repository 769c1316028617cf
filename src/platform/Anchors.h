#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Which edges of its container a control keeps its distance to, as the designer set them.
struct Anchors
{
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
    bool operator==(const Anchors &) const = default;
};

// Repositions the anchored children of one container when it is resized, with the rules of
// the forms' designer: anchored to both edges of an axis the control stretches; to the far
// edge alone it moves with it; to neither its centre keeps its proportional place. The
// distances are those of the last time the control was placed by hand (its bounds set) or
// given its anchors, measured against the container's size at that moment.
class AnchorLayout : public QObject
{
    Q_OBJECT
public:
    // The layout of a container, made on first use and owned by the container.
    static AnchorLayout *of(QWidget *container);
    static void setAnchors(QWidget *control, const Anchors &anchors);
    static Anchors anchorsOf(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AnchorLayout(QWidget *container);
    struct Rule
    {
        Anchors anchors;
        QRect bounds;    // the control's bounds when the rule was taken
        QSize container; // the container's size then
    };
    void record(QWidget *control);
    void apply();

    QWidget *m_container;
    QHash<QWidget *, Rule> m_rules;
    bool m_applying = false;
};
