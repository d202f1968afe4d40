#include "TBitBtn.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The close glyph: an open door with an arrow leaving through it. The disabled
// twin is the same drawing in greys.
QPixmap PaintCloseGlyph(bool enabled)
{
    QPixmap pixmap(TBitBtn::GlyphSize, TBitBtn::GlyphSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor frame = enabled ? QColor(0x40, 0x40, 0x40) : QColor(0x9a, 0x9a, 0x9a);
    const QColor door = enabled ? QColor(0xb0, 0x6a, 0x28) : QColor(0xc8, 0xc8, 0xc8);
    const QColor arrow = enabled ? QColor(0x1a, 0x8a, 0x2e) : QColor(0xa8, 0xa8, 0xa8);

    // Door frame.
    p.setPen(QPen(frame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, 9, 15);
    // The door itself, swung open towards the viewer.
    const QPolygon leaf({QPoint(2, 2), QPoint(7, 4), QPoint(7, 17), QPoint(2, 16)});
    p.setBrush(door);
    p.drawPolygon(leaf);
    p.setPen(QPen(frame, 1));
    p.drawPoint(6, 10);
    // The arrow, pointing out.
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    p.drawRect(9, 8, 5, 3);
    p.drawPolygon(QPolygon({QPoint(13, 5), QPoint(17, 9), QPoint(13, 13)}));
    return pixmap;
}

} // namespace

TBitBtn::TBitBtn(QWidget* parent)
    : TButton(parent), glyph_(PaintCloseGlyph(true)), disabledGlyph_(PaintCloseGlyph(false))
{
}

void TBitBtn::SetKind(const QString& kind)
{
    kind_ = kind;
    disconnect(closing_);
    if (kind_ == QLatin1String("bkClose")) {
        if (text().isEmpty())
            setText(QStringLiteral("閉じる(&C)"));
        closing_ = connect(this, &QAbstractButton::clicked, this, &TBitBtn::CloseForm);
    }
    update();
}

void TBitBtn::CloseForm()
{
    window()->close();
}

QRect TBitBtn::CaptionRect() const
{
    const QRect g = GlyphRect();
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    return QRect(g.right() + 1 + GlyphSpacing, (height() - text.height()) / 2, text.width(), text.height());
}

QRect TBitBtn::GlyphRect() const
{
    // Glyph and caption are centred as one block.
    const int textWidth = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
    const int blockWidth = GlyphSize + (text().isEmpty() ? 0 : GlyphSpacing + textWidth);
    return QRect((width() - blockWidth) / 2, (height() - GlyphSize) / 2, GlyphSize, GlyphSize);
}

void TBitBtn::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the bevel and the focus frame; glyph and caption are ours,
    // with the fixed spacing between them.
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    const int shift = isDown() ? style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this) : 0;
    const int shiftY = isDown() ? style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this) : 0;
    p.drawPixmap(GlyphRect().translated(shift, shiftY).topLeft(), isEnabled() ? glyph_ : disabledGlyph_);
    style()->drawItemText(&p, CaptionRect().translated(shift, shiftY), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                          palette(), isEnabled(), caption, QPalette::ButtonText);
}
