// SPDX-License-Identifier: MIT
#pragma once

#include "SoonOnce.h"

#include <QMargins>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <functional>

class QWidget;

// Where a top-level window opens. Its geometry is the program's only until the
// window is placed: the client area sized for the window manager's frame (by
// the size function it is given) and, if asked, the window centred on its
// screen. From then on the window manager and the user move and size it, and
// the program never does again.
//
// The frame is known only some time after the window is mapped, and a window
// manager may still move the window just after framing it, so the placing runs
// through phases:
//
//   Idle ─ first show ─▶ Placing ─ framed, sized and in place ─▶ Settling
//                          ▲                                        │
//                          └──── out of place again at a look ──────┤
//                                                                   │
//                        Done ◀── still in place a settle wait later┘
//
// No frame a frame wait after the map: the window is placed for none and goes
// to Unframed, where it is left alone (no window manager, or one that draws no
// frames) unless a frame turns up after all (a window manager slow to frame
// it, on a busy machine): then it is Placing again. From any phase to Done:
// the user's first press in the window, or MaxAttempts looks (a window manager
// that insists on its own placement is not fought for ever). On Wayland, the
// first show sizes the window and goes straight to Done.
//
// A look (Place) comes with the window's moves, resizes and activations, at
// most one per pass of the event loop, and at the end of the settling. Only
// the window's own events are watched, and only until it is Done.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // The client area for a frame of the given margins.
    using SizeForFrame = std::function<QSize(const QMargins& frame)>;

    // How long the placing waits for a frame after the map, and how long a
    // placed window must stay in place.
    struct Waits {
        int frameMs = 500;
        int settleMs = 500;
    };
    static constexpr int MaxAttempts = 50;

    WindowPlacement(QWidget& window, SizeForFrame sizeFor);

    // The window's first show. Later ones change nothing.
    void Start(bool centre);

    // A widget test stands in for the window manager here: where the frame is
    // read (the platform window's frame margins unless set), and shorter waits.
    void SetFrameSource(std::function<QMargins()> frame) { frame_ = std::move(frame); }
    void SetWaits(const Waits& waits) { waits_ = waits; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Phase {
        Idle,     // the window has not been shown yet
        Placing,  // sized and centred for the frame known so far (none, at first)
        Settling, // framed, sized and in place: left so if it stays so a moment
        Unframed, // placed for no frame; only a frame that turns up late is acted on
        Done,     // the window manager's and the user's
    };

    void Place();
    void WaitOver();
    bool Plausible(const QMargins& frame) const;
    void Finish();
    QMargins Frame() const;

    QWidget& window_;
    SizeForFrame sizeFor_;
    std::function<QMargins()> frame_;
    Waits waits_;
    Phase phase_ = Phase::Idle;
    bool centre_ = false;
    bool mapped_ = false;
    int attempts_ = 0;
    // The moves and resizes of one pass of the event loop bring one look.
    SoonOnce lookSoon_{this, [this] { Place(); }};
    // While Placing without a frame: the frame wait. While Settling: the
    // settle wait. Otherwise idle.
    QTimer wait_;
};
