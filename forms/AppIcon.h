#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// A program icon: a rounded tile in the given colour with a fraction bar and the
// given symbols, painted at the sizes desktops ask for.
QIcon PaintAppIcon(const QString& symbols, const QColor& colour);
