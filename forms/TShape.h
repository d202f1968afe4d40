// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QWidget>

// A rectangle with a one-pixel pen and a brush: the fraction bars. The pen is
// black as the form description has it, and black there means the text colour
// of the palette the shape is painted with (QPalette::WindowText), so the bars
// follow a dark or high-contrast desktop; so does a black brush. A brush of
// another colour is painted as given.
class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BrushColor READ BrushColor WRITE SetBrushColor)
public:
    explicit TShape(QWidget* parent = nullptr);

    QColor BrushColor() const { return brush_; }
    void SetBrushColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_{Qt::white};
};
