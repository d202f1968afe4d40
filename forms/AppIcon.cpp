// SPDX-License-Identifier: MIT
#include "AppIcon.h"

#include <QImage>
#include <QPixmap>

// Wraps each pixel array in a QImage without copying, then converts it to a pixmap; the array must
// hold size * size values.
QIcon IconFromPixels(const IconPixels* images, int count)
{
    QIcon icon;
    for (int i = 0; i < count; ++i) {
        const IconPixels& image = images[i];
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels), image.size,
                                                 image.size, QImage::Format_ARGB32_Premultiplied)));
    }
    return icon;
}
