#pragma once

#include <QColor>
#include <QFrame>

#include <cstdint>

// The designer's bevel kinds, with their names.
enum TBevelCut : std::uint8_t
{
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace
};

// A container that paints its own colour rather than the parent's background or the
// style's, with the one-pixel raised bevel panels have by default.
class TdbPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TdbPanel(QWidget *parent = nullptr);

    const QColor &color() const { return FColor; }
    void setColor(const QColor &color);
    TBevelCut bevelOuter() const { return FBevelOuter; }
    void setBevelOuter(TBevelCut bevel);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor FColor;
    TBevelCut FBevelOuter = bvRaised;
};
