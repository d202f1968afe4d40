// SPDX-License-Identifier: MIT
#include "TBitBtn.h"

#include "DescriptionEnum.h"

#include <QEvent>
#include <QIconEngine>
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

// WCAG's contrast ratio, from 1 to 21, of the relative luminances of two sRGB colours.
double ContrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// colour as it is where it stands out from the face; otherwise moved towards
// the text colour, no further than needed, so that a door stays a door. What
// lies behind the glyph is the style's face: the Button colour, or up to two
// fifths lighter, as Fusion draws a dark one (lightened, and shaded top to
// bottom). A part keeps WCAG's 3:1 for graphics against both, and a tenth to
// spare for the shades of a pressed or hovered face.
QColor Legible(const QColor& colour, const QColor& text, const QColor& button)
{
    constexpr int steps = 32;
    for (int i = 0; i < steps; ++i) {
        const QColor mixed = Mix(colour, text, qreal(i) / steps);
        if (ContrastRatio(mixed, button) >= 3.3 && ContrastRatio(mixed, button.lighter(140)) >= 3.3)
            return mixed;
    }
    return text;
}

// The classic glyph's frame is a dark grey rather than the text's black: on
// Qt's light face (#efefef) #404040 lies 64/239 of the way from the text
// colour to the face, and the frame keeps that softening on any palette.
constexpr qreal FrameSoftening = 64.0 / 239.0;

// The close glyph, an open door with an arrow leaving through it, as an icon
// in the colours of the palette it was made for. It is drawn as vectors at the
// size asked for (its logical size times the device-pixel ratio), so it stays
// sharp at any scale and on any screen.
class CloseGlyph final : public QIconEngine {
public:
    CloseGlyph(const QPalette& palette, QPalette::ColorGroup group)
    {
        const QColor text = palette.color(group, QPalette::ButtonText);
        const QColor face = palette.color(group, QPalette::Button);
        enabled_ = {Legible(Mix(text, face, FrameSoftening), text, face),
                    Legible(QColor(0xb0, 0x6a, 0x28), text, face),  // a wooden door
                    Legible(QColor(0x1a, 0x8a, 0x2e), text, face)}; // a green arrow
        // The disabled twin is in the disabled caption's colour and paler
        // shades of it: a disabled button is meant to recede, as its caption does.
        const QColor grey = palette.color(QPalette::Disabled, QPalette::ButtonText);
        const QColor greyFace = palette.color(QPalette::Disabled, QPalette::Button);
        disabled_ = {grey, Mix(grey, greyFace, 0.4), Mix(grey, greyFace, 0.2)};
    }
    QIconEngine* clone() const override { return new CloseGlyph(*this); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            paint(&p, pixmap.rect(), mode, state);
        }
        return pixmap;
    }

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const Colours& colours = mode == QIcon::Disabled ? disabled_ : enabled_;
        p->save();
        p->translate(rect.topLeft());
        p->scale(rect.width() / qreal(TBitBtn::GlyphSize), rect.height() / qreal(TBitBtn::GlyphSize));
        // At a whole scale every edge lies on the pixel grid; smoothing only
        // helps in between.
        const qreal scale = p->deviceTransform().m11();
        p->setRenderHint(QPainter::Antialiasing, scale != std::floor(scale));
        // Door frame: a one-pixel outline from (1,1) to (11,17), drawn as
        // filled strips so that it scales as area, not as a hairline.
        p->setPen(Qt::NoPen);
        p->setBrush(colours.frame);
        QPainterPath outer, inner;
        outer.addRect(QRectF(1, 1, 10, 16));
        inner.addRect(QRectF(2, 2, 8, 14));
        p->drawPath(outer.subtracted(inner));
        // The door itself, swung open towards the viewer, with its knob.
        p->setBrush(colours.door);
        p->drawPolygon(QPolygonF({QPointF(2, 2), QPointF(8, 4), QPointF(8, 18), QPointF(2, 17)}));
        p->setBrush(colours.frame);
        p->drawRect(QRectF(6, 10, 1, 1));
        // The arrow, pointing out.
        p->setBrush(colours.arrow);
        p->drawRect(QRectF(9, 8, 5, 3));
        p->drawPolygon(QPolygonF({QPointF(13, 5), QPointF(17.5, 9.5), QPointF(13, 14)}));
        p->restore();
    }

private:
    struct Colours {
        QColor frame, door, arrow;
    } enabled_, disabled_;
};

} // namespace

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent)
{
    ReadDescriptionValuesByName<TBitBtnKind>("Kind");
    // Nothing is drawn or laid out before the first paint.
    setIconSize(QSize(GlyphSize, GlyphSize));
    UpdateGlyph();
}

void TBitBtn::UpdateGlyph()
{
    // The enabled glyph is for the button when it is enabled: in the active or
    // inactive group, as the window is.
    const bool inactive = palette().currentColorGroup() == QPalette::Inactive;
    setIcon(QIcon(new CloseGlyph(palette(), inactive ? QPalette::Inactive : QPalette::Active)));
}

bool TBitBtn::event(QEvent* event)
{
    // A new palette, or, where its active and inactive colours differ, another
    // group for the enabled glyph: the window became active or inactive, or
    // the button enabled. A new icon repaints the button.
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::EnabledChange:
        if (palette().isEqual(QPalette::Active, QPalette::Inactive))
            break;
        [[fallthrough]];
    case QEvent::PaletteChange:
        UpdateGlyph();
        break;
    default:
        break;
    }
    return TButton::event(event);
}

TBitBtn::Places TBitBtn::Layout() const
{
    // Glyph and caption are centred as one block, GlyphSpacing apart. (Qt's
    // common style centres an icon and a caption so, but then puts the caption
    // only half as far from the icon, and other styles have rules of their
    // own.) The caption is measured once: each measuring lays it out anew.
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int block = GlyphSize + (text().isEmpty() ? 0 : GlyphSpacing + caption.width());
    const QRect glyph((width() - block) / 2, (height() - GlyphSize) / 2, GlyphSize, GlyphSize);
    return {glyph, QRect(glyph.right() + 1 + GlyphSpacing, (height() - caption.height()) / 2, caption.width(),
                         caption.height())};
}

void TBitBtn::paintEvent(QPaintEvent*)
{
    // The style draws the face and the focus frame; glyph and caption are
    // placed here.
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    const QPoint shift = isDown() ? QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this))
                                  : QPoint();
    const Places places = Layout();
    p.drawPixmap(places.glyph.topLeft() + shift,
                 icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled));
    style()->drawItemText(&p, places.caption.translated(shift), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                          palette(), isEnabled(), caption, QPalette::ButtonText);
}

void TBitBtn::setKind(TBitBtnKind kind)
{
    kind_ = KnownDescriptionValue(kind, objectName() + QStringLiteral(".Kind"));
    disconnect(closing_);
    if (kind_ == bkClose) {
        if (text().isEmpty())
            setText(QStringLiteral("閉じる(&C)"));
        closing_ = connect(this, &QAbstractButton::clicked, this, &TBitBtn::CloseForm);
    }
}

void TBitBtn::CloseForm()
{
    window()->close();
}
