// SPDX-License-Identifier: MIT
#include "TBitBtn.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

namespace {

// The close glyph: an open door with an arrow leaving through it. The disabled
// twin is the same drawing in greys. It is drawn as vectors at the screen's
// device-pixel ratio, so it stays sharp at any scale; its size in logical
// pixels is always GlyphSize.
QPixmap PaintCloseGlyph(bool enabled, qreal dpr)
{
    const int side = int(std::lround(TBitBtn::GlyphSize * dpr));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // At a whole ratio every edge lies on the pixel grid; smoothing only helps
    // in between.
    p.setRenderHint(QPainter::Antialiasing, dpr != std::floor(dpr));
    const QColor frame = enabled ? QColor(0x40, 0x40, 0x40) : QColor(0x9a, 0x9a, 0x9a);
    const QColor door = enabled ? QColor(0xb0, 0x6a, 0x28) : QColor(0xc8, 0xc8, 0xc8);
    const QColor arrow = enabled ? QColor(0x1a, 0x8a, 0x2e) : QColor(0xa8, 0xa8, 0xa8);

    // Door frame: a one-pixel outline from (1,1) to (11,17), drawn as filled
    // strips so that it scales as area, not as a hairline.
    p.setPen(Qt::NoPen);
    p.setBrush(frame);
    const QPainterPath outer = [] { QPainterPath path; path.addRect(QRectF(1, 1, 10, 16)); return path; }();
    const QPainterPath inner = [] { QPainterPath path; path.addRect(QRectF(2, 2, 8, 14)); return path; }();
    p.drawPath(outer.subtracted(inner));
    // The door itself, swung open towards the viewer, with its knob.
    p.setBrush(door);
    p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(8, 4), QPointF(8, 18), QPointF(2, 17)}));
    p.setBrush(frame);
    p.drawRect(QRectF(6, 10, 1, 1));
    // The arrow, pointing out.
    p.setBrush(arrow);
    p.drawRect(QRectF(9, 8, 5, 3));
    p.drawPolygon(QPolygonF({QPointF(13, 5), QPointF(17.5, 9.5), QPointF(13, 14)}));
    return pixmap;
}

} // namespace

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent)
{
    UpdateGlyphs();
}

void TBitBtn::UpdateGlyphs()
{
    const qreal dpr = devicePixelRatioF();
    if (!glyph_.isNull() && glyph_.devicePixelRatio() == dpr)
        return;
    glyph_ = PaintCloseGlyph(true, dpr);
    disabledGlyph_ = PaintCloseGlyph(false, dpr);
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

QSize TBitBtn::CaptionSize() const
{
    return fontMetrics().size(Qt::TextShowMnemonic, text());
}

QRect TBitBtn::GlyphRect(QSize caption) const
{
    // Glyph and caption are centred as one block.
    const int blockWidth = GlyphSize + (text().isEmpty() ? 0 : GlyphSpacing + caption.width());
    return QRect((width() - blockWidth) / 2, (height() - GlyphSize) / 2, GlyphSize, GlyphSize);
}

QRect TBitBtn::CaptionRect(QRect glyph, QSize caption) const
{
    return QRect(glyph.right() + 1 + GlyphSpacing, (height() - caption.height()) / 2, caption.width(),
                 caption.height());
}

QRect TBitBtn::GlyphRect() const
{
    return GlyphRect(CaptionSize());
}

QRect TBitBtn::CaptionRect() const
{
    const QSize caption = CaptionSize();
    return CaptionRect(GlyphRect(caption), caption);
}

void TBitBtn::paintEvent(QPaintEvent*)
{
    UpdateGlyphs(); // the window may have moved to a screen of another ratio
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
    // The caption is measured once a paint: each measuring lays it out anew.
    const QSize captionSize = CaptionSize();
    const QRect glyphRect = GlyphRect(captionSize);
    p.drawPixmap(glyphRect.translated(shift, shiftY).topLeft(), isEnabled() ? glyph_ : disabledGlyph_);
    style()->drawItemText(&p, CaptionRect(glyphRect, captionSize).translated(shift, shiftY),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                          palette(), isEnabled(), caption, QPalette::ButtonText);
}
