// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QObject>
#include <QTimer>

#include <functional>

class TForm;

// Where a form's window opens. Its geometry is the form's only until the window
// is placed: the client area sized for the window manager's frame
// (TForm::ClientSizeFor) and, if asked, the window centred on its screen. From
// then on the window manager and the user move and size it, and the form never
// does again.
//
// The frame is known only some time after the window is mapped, and a window
// manager may still move the window just after framing it, so the placing runs
// through phases:
//
//   Idle ─ first show ─▶ Placing ─ framed, sized and in place ─▶ Settling
//                          ▲                                        │
//                          └──── out of place again at a look ──────┤
//                                                                   │
//                        Done ◀──── still in place 0.5 s later ─────┘
//
// No frame 0.5 s after the map: the window is placed for none and goes to
// Unframed, where the form leaves it alone (no window manager, or one that
// draws no frames) unless a frame turns up after all (a window manager slow to
// frame it, on a busy machine): then it is Placing again. From any phase to
// Done: the user's first press in the window, or MaxAttempts looks (a window
// manager that insists on its own placement is not fought for ever). On
// Wayland, the first show sizes the window and goes straight to Done.
//
// A look (Place) comes with the window's moves, resizes and activations, at
// most one per pass of the event loop, and at the end of the settling.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    enum class Phase {
        Idle,     // the window has not been shown yet
        Placing,  // sized and centred for the frame known so far (none, at first)
        Settling, // framed, sized and in place: left so if it stays so a moment
        Unframed, // placed for no frame; only a frame that turns up late is acted on
        Done,     // the window manager's and the user's
    };
    Q_ENUM(Phase)
    static constexpr int MaxAttempts = 50;
    static constexpr int SettleMs = 500;
    static constexpr int FrameWaitMs = 500;

    explicit WindowPlacement(TForm& form);

    // The window's first show. Later ones change nothing.
    void Start(bool centre);
    Phase CurrentPhase() const { return phase_; }

    // Where the window manager's frame is read (the platform window's frame
    // margins unless set): a widget test stands in for a window manager here.
    void SetFrameSource(std::function<QMargins()> frame) { frame_ = std::move(frame); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void Settled();
    void NoFrameSeen();
    bool Plausible(const QMargins& frame) const;
    void Finish();
    QMargins Frame() const;

    TForm& form_;
    std::function<QMargins()> frame_;
    Phase phase_ = Phase::Idle;
    bool centre_ = false;
    int attempts_ = 0;
    QTimer placeSoon_; // one try for the moves, resizes and activations of one pass
    QTimer settled_;
    QTimer frameWait_;
};
