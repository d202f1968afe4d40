// SPDX-License-Identifier: MIT
#pragma once

#include "WindowPlacement.h"

#include <QSize>
#include <QWidget>

// A form loaded from its description. The description is in design units
// (pixels at 120 pixels per inch, a form text 15 pixels high); Loaded() fits it
// to the screen. Position "poScreenCenter" opens the form centred on the screen;
// otherwise the window system places it (WindowPlacement).
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Position READ Position WRITE SetPosition)
public:
    static constexpr int DesignPixelsPerInch = 120;
    static constexpr int DesignTextHeight = 15;

    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    QString Position() const { return position_; }
    void SetPosition(const QString& position) { position_ = position; }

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

    QString position_ = QStringLiteral("poDesigned");
    QSize outerSize_;
    int measuredTextHeight_ = DesignTextHeight;
    WindowPlacement placement_{*this, [this](const QMargins& frame) { return ClientSizeFor(frame); }};
};

// Design-time pixel size of a font: its pixel size, or its point size at the
// design resolution.
int DesignPixelSize(const QFont& font);
