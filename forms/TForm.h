// SPDX-License-Identifier: MIT
#pragma once

#include "WindowPlacement.h"

#include <QSize>
#include <QWidget>

// A form loaded from its description. The description is in design units
// (pixels at 120 pixels per inch, a form text 15 pixels high); Loaded() fits it
// to the screen.
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TPosition Position READ Position WRITE setPosition)
public:
    static constexpr int DesignPixelsPerInch = 120;
    static constexpr int DesignTextHeight = 15;

    // Where the window opens: poScreenCenter centred on its screen; at
    // poDesigned the window system places it (WindowPlacement). Any int can
    // reach the setter, and one outside these ends the program
    // (DescriptionEnum.h).
    enum TPosition : int { poDesigned, poScreenCenter };
    Q_ENUM(TPosition)

    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    TPosition Position() const { return position_; }
    void setPosition(TPosition position);

    // The window's outer size (frame included), as the description stores it.
    QSize OuterSize() const { return outerSize_; }

    // The client area the window gets inside a frame of the given margins: what
    // the stored outer size leaves, grown with the controls where the text is
    // taller than designed (so that nothing is cut off), never shrunk.
    QSize ClientSizeFor(const QMargins& frame) const;

    // The height of "0" in the form's font, measured when the form loaded.
    int MeasuredTextHeight() const { return measuredTextHeight_; }

    // Where the window opens (a test's stand-in window manager reports the
    // frame and sets the waits here).
    WindowPlacement& Placement() { return placement_; }

protected:
    // Call once, after the description has been set up.
    void Loaded();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ScaleToScreen();
    void FocusFirstControl();
    // One connection for all the form's edit boxes: their exit events.
    void FocusChanged(QWidget* old, QWidget* now);
    QMetaObject::Connection focusWatch_;

    TPosition position_ = poDesigned;
    QSize outerSize_;
    int measuredTextHeight_ = DesignTextHeight;
    WindowPlacement placement_{*this, [this](const QMargins& frame) { return ClientSizeFor(frame); }};
};

// Design-time pixel size of a font: its pixel size, or its point size at the
// design resolution.
int DesignPixelSize(const QFont& font);
