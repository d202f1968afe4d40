// SPDX-License-Identifier: MIT
#include "TBitBtn.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace {

// t of the way from a to b, per channel in sRGB.
QColor Mix(const QColor& a, const QColor& b, qreal t)
{
    auto channel = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

// WCAG's relative luminance of an sRGB colour.
double RelativeLuminance(const QColor& c)
{
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// WCAG's contrast ratio, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a part of the enabled glyph keeps against the face: WCAG's 3:1 for
// graphics, and a tenth to spare for the shades of a pressed or hovered face.
constexpr double AimedContrast = 3.3;

// colour as it is where it stands out from every face colour; otherwise moved
// towards the text colour, no further than needed, so that a door stays a door.
QColor Legible(const QColor& colour, const QColor& text, const QList<QColor>& faces)
{
    constexpr int steps = 32;
    for (int i = 0; i < steps; ++i) {
        const QColor mixed = Mix(colour, text, qreal(i) / steps);
        if (std::all_of(faces.begin(), faces.end(),
                        [&](const QColor& face) { return ContrastRatio(mixed, face) >= AimedContrast; }))
            return mixed;
    }
    return text;
}

struct GlyphColours {
    QColor frame, door, arrow;
};

// The classic glyph's frame is a dark grey rather than the text's black: on
// Qt's light face (#efefef) #404040 lies 64/239 of the way from the text
// colour to the face, and the frame keeps that softening on any palette.
constexpr qreal FrameSoftening = 64.0 / 239.0;

GlyphColours EnabledColours(const QPalette& palette, QPalette::ColorGroup group, const QList<QColor>& faces)
{
    const QColor text = palette.color(group, QPalette::ButtonText);
    const QColor face = palette.color(group, QPalette::Button);
    return {Legible(Mix(text, face, FrameSoftening), text, faces),
            Legible(QColor(0xb0, 0x6a, 0x28), text, faces),  // a wooden door
            Legible(QColor(0x1a, 0x8a, 0x2e), text, faces)}; // a green arrow
}

// The disabled twin is in the disabled caption's colour and paler shades of
// it: a disabled button is meant to recede, as its caption does.
GlyphColours DisabledColours(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Disabled, QPalette::ButtonText);
    const QColor face = palette.color(QPalette::Disabled, QPalette::Button);
    return {text, Mix(text, face, 0.4), Mix(text, face, 0.2)};
}

// The close glyph: an open door with an arrow leaving through it. It is drawn
// as vectors at the screen's device-pixel ratio, so it stays sharp at any
// scale; its size in logical pixels is always GlyphSize.
QPixmap PaintCloseGlyph(const GlyphColours& colours, qreal dpr)
{
    const int side = int(std::lround(TBitBtn::GlyphSize * dpr));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // At a whole ratio every edge lies on the pixel grid; smoothing only helps
    // in between.
    p.setRenderHint(QPainter::Antialiasing, dpr != std::floor(dpr));

    // Door frame: a one-pixel outline from (1,1) to (11,17), drawn as filled
    // strips so that it scales as area, not as a hairline.
    p.setPen(Qt::NoPen);
    p.setBrush(colours.frame);
    const QPainterPath outer = [] { QPainterPath path; path.addRect(QRectF(1, 1, 10, 16)); return path; }();
    const QPainterPath inner = [] { QPainterPath path; path.addRect(QRectF(2, 2, 8, 14)); return path; }();
    p.drawPath(outer.subtracted(inner));
    // The door itself, swung open towards the viewer, with its knob.
    p.setBrush(colours.door);
    p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(8, 4), QPointF(8, 18), QPointF(2, 17)}));
    p.setBrush(colours.frame);
    p.drawRect(QRectF(6, 10, 1, 1));
    // The arrow, pointing out.
    p.setBrush(colours.arrow);
    p.drawRect(QRectF(9, 8, 5, 3));
    p.drawPolygon(QPolygonF({QPointF(13, 5), QPointF(17.5, 9.5), QPointF(13, 14)}));
    return pixmap;
}

} // namespace

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent)
{
    // The glyphs are made at the first paint: making them measures the caption
    // and draws the style's face aside, which would load the caption's
    // full-width glyphs and the style's drawing code before the window is
    // mapped (docs/PERFORMANCE.md), and the form resizes the button several
    // times before then.
}

QPalette::ColorGroup TBitBtn::GlyphGroup() const
{
    // The enabled glyph is for the button when it is enabled: in the active or
    // inactive group, as the window is.
    return palette().currentColorGroup() == QPalette::Inactive ? QPalette::Inactive : QPalette::Active;
}

QList<QColor> TBitBtn::FaceColours(QPalette::ColorGroup group, qreal dpr) const
{
    // What lies behind the glyph is the style's face, which need not be the
    // Button colour (Fusion lightens a dark one, and shades it top to bottom):
    // the face is drawn aside and its lightest and darkest colours under the
    // glyph taken, besides the Button colour itself.
    const QColor button = palette().color(group, QPalette::Button);
    QImage face(size() * dpr, QImage::Format_RGB32);
    if (face.isNull())
        return {button};
    face.setDevicePixelRatio(dpr);
    face.fill(palette().color(group, QPalette::Window)); // what a flat style leaves
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.palette.setCurrentColorGroup(group);
        option.state |= QStyle::State_Enabled;
        option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver);
        option.text.clear();
        option.icon = QIcon();
        QPainter p(&face);
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
    }
    const QRect under = QRect(GlyphRect().topLeft() * dpr, GlyphRect().size() * dpr) & face.rect();
    QColor lightest = button, darkest = button;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x) {
            const QColor c = face.pixelColor(x, y);
            if (RelativeLuminance(c) > RelativeLuminance(lightest))
                lightest = c;
            if (RelativeLuminance(c) < RelativeLuminance(darkest))
                darkest = c;
        }
    return {button, lightest, darkest};
}

void TBitBtn::UpdateGlyphs() const
{
    const qreal dpr = devicePixelRatioF();
    const QPalette::ColorGroup group = GlyphGroup();
    if (!glyph_.isNull() && glyph_.devicePixelRatio() == dpr && glyphGroup_ == group)
        return;
    glyph_ = PaintCloseGlyph(EnabledColours(palette(), group, FaceColours(group, dpr)), dpr);
    disabledGlyph_ = PaintCloseGlyph(DisabledColours(palette()), dpr);
    glyphGroup_ = group;
}

void TBitBtn::changeEvent(QEvent* event)
{
    // A new palette, or a style with a palette and a face of its own: the
    // glyphs are made anew at the next paint, which QPushButton asks for.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        glyph_ = QPixmap();
    TButton::changeEvent(event);
}

void TBitBtn::resizeEvent(QResizeEvent* event)
{
    // The face's shading under the glyph depends on the button's height.
    glyph_ = QPixmap();
    TButton::resizeEvent(event);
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
    // The window may have moved to a screen of another ratio, or have become
    // active or inactive.
    UpdateGlyphs();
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
