#include "AppIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon PaintAppIcon(const QString& symbols, const QColor& colour)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal m = size / 16.0;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(0.5 * m, 0.5 * m, 15 * m, 15 * m), 3 * m, 3 * m);
        // A fraction bar across the lower half, the operators above it.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3 * m, 11 * m, 10 * m, 1.2 * m));
        QFont font(QStringLiteral("VL PGothic"));
        font.setPixelSize(std::max(6, int(7 * m)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 1.5 * m, size, 9 * m), Qt::AlignCenter, symbols);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
