// SPDX-License-Identifier: MIT
#pragma once

#include "TButton.h"

#include <QPixmap>

// A button with a glyph left of its caption. Of the close kind ("bkClose") with
// no caption of its own, it shows 閉じる(&C) and a close glyph, and a click
// closes the form it sits on.
class TBitBtn : public TButton {
    Q_OBJECT
    Q_PROPERTY(QString Kind READ Kind WRITE SetKind)
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    QString Kind() const { return kind_; }
    void SetKind(const QString& kind);

    // At the device-pixel ratio of the screen the button is on; 18 x 18 logical
    // pixels; in the colours of the button's palette (the enabled glyph from
    // its active or inactive group, the disabled one from the disabled group).
    // Made when first painted or asked for, not before.
    const QPixmap& Glyph() const
    {
        UpdateGlyphs();
        return glyph_;
    }
    const QPixmap& DisabledGlyph() const
    {
        UpdateGlyphs();
        return disabledGlyph_;
    }

    static constexpr int GlyphSize = 18;
    static constexpr int GlyphSpacing = 4;

    // Where paintEvent puts the glyph and the caption.
    QRect GlyphRect() const;
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize CaptionSize() const;
    QRect GlyphRect(QSize caption) const;
    QRect CaptionRect(QRect glyph, QSize caption) const;
    void CloseForm();
    QPalette::ColorGroup GlyphGroup() const;
    QList<QColor> FaceColours(QPalette::ColorGroup group, qreal dpr) const;
    void UpdateGlyphs() const;

    QString kind_ = QStringLiteral("bkCustom");
    // Made on demand by UpdateGlyphs; a null glyph_ is to be made anew.
    mutable QPixmap glyph_;
    mutable QPixmap disabledGlyph_;
    // The colour group the enabled glyph was made for.
    mutable QPalette::ColorGroup glyphGroup_ = QPalette::Active;
    QMetaObject::Connection closing_;
};
