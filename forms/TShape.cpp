// SPDX-License-Identifier: MIT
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
    // Read at each paint: QWidget repaints on a palette change, and palette()
    // is in the colour group of the widget's state (active, inactive, disabled).
    const QColor pen = palette().color(QPalette::WindowText);
    const QColor brush = brush_.rgba() == QColor(Qt::black).rgba() ? pen : brush_;
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, brush);
    // The pen runs along the inside of the bounds, so a shape one pixel high is
    // a one-pixel line in the pen's colour. Filled rather than stroked: a
    // stroke is centred on the edge and, at a device-pixel ratio of 2, would
    // cover only half of the outermost pixels.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), pen);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), pen);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), pen);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), pen);
}
