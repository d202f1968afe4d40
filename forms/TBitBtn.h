// SPDX-License-Identifier: MIT
#pragma once

#include "TButton.h"

// A button with a glyph left of its caption. Of the close kind (bkClose) with
// no caption of its own, it shows 閉じる(&C) and a close glyph, and a click
// closes the form it sits on.
class TBitBtn : public TButton {
    Q_OBJECT
    Q_PROPERTY(TBitBtnKind Kind READ Kind WRITE setKind)
public:
    // Any int can reach the setter, and one outside these ends the program
    // (DescriptionEnum.h).
    enum TBitBtnKind : int { bkCustom, bkClose };
    Q_ENUM(TBitBtnKind)

    explicit TBitBtn(QWidget* parent = nullptr);

    TBitBtnKind Kind() const { return kind_; }
    void setKind(TBitBtnKind kind);

    // The glyph is the button's icon, GlyphSize logical pixels square, drawn at
    // the device-pixel ratio it is painted at, in the colours of the button's
    // palette (the enabled glyph from its active or inactive group, the
    // disabled one, QIcon::Disabled, from the disabled group).
    static constexpr int GlyphSize = 18;
    static constexpr int GlyphSpacing = 4;

    // Where paintEvent puts the glyph and the caption.
    QRect GlyphRect() const { return Layout().glyph; }
    QRect CaptionRect() const { return Layout().caption; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Places {
        QRect glyph, caption;
    };
    Places Layout() const;
    void UpdateGlyph();
    void CloseForm();

    TBitBtnKind kind_ = bkCustom;
    QMetaObject::Connection closing_;
};
