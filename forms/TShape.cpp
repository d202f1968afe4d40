#include "TShape.h"

#include "FormAccessible.h"

#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    InstallFormAccessibility();
    setFocusPolicy(Qt::NoFocus);
}

void TShape::SetBrushColor(const QColor& color)
{
    brush_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), brush_);
    // The pen runs along the inside of the bounds, so a shape one pixel high is
    // a one-pixel line in the pen's colour.
    painter.setPen(QPen(pen_, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
