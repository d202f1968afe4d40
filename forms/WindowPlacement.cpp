// SPDX-License-Identifier: MIT
#include "WindowPlacement.h"

#include "WindowSystem.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

WindowPlacement::WindowPlacement(QWidget& window, SizeForFrame sizeFor)
    : window_(window), sizeFor_(std::move(sizeFor))
{
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, &WindowPlacement::WaitOver);
}

void WindowPlacement::Start(bool centre)
{
    if (phase_ != Phase::Idle)
        return;
    if (OnWayland()) {
        // The compositor places the window; it is only sized.
        window_.resize(sizeFor_(Frame()));
        phase_ = Phase::Done;
        return;
    }
    centre_ = centre;
    phase_ = Phase::Placing;
    // The widget sees its moves, resizes and activations; its platform window
    // sees the map and every press in any of its controls first.
    window_.installEventFilter(this);
    if (QWindow* handle = window_.windowHandle())
        handle->installEventFilter(this);
    window_.resize(sizeFor_(QMargins()));
    Place();
}

QMargins WindowPlacement::Frame() const
{
    if (frame_)
        return frame_();
    const QWindow* handle = window_.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

bool WindowPlacement::Plausible(const QMargins& frame) const
{
    // While the window is being reparented Qt can report nonsense: no side of
    // a frame is deeper than a third of the window.
    const QSize outer = sizeFor_(QMargins());
    const int limit = std::min(outer.width(), outer.height()) / 3;
    for (const int side : {frame.left(), frame.top(), frame.right(), frame.bottom()})
        if (side < 0 || side > limit)
            return false;
    return true;
}

void WindowPlacement::Place()
{
    if (phase_ == Phase::Idle || phase_ == Phase::Done)
        return;
    const QMargins frame = Frame();
    if (phase_ == Phase::Unframed) {
        // What moved or sized an unframed window is kept; a frame that turns
        // up after the wait is a window manager that was slow to frame it,
        // and this look places the window for it.
        if (frame.isNull() || !Plausible(frame))
            return;
    }
    if (++attempts_ > MaxAttempts) {
        Finish();
        return;
    }
    // Only a plausible frame counts; the window waits for the next event as it is.
    if (!Plausible(frame))
        return;
    const QSize client = sizeFor_(frame);
    if (window_.size() != client)
        window_.resize(client);
    bool inPlace = true;
    if (centre_) {
        if (const QScreen* screen = window_.screen()) {
            const QSize framed = client.grownBy(frame);
            const QRect area = screen->geometry();
            const QPoint centred(area.x() + (area.width() - framed.width()) / 2,
                                 area.y() + (area.height() - framed.height()) / 2);
            // A window's pos() is that of its frame.
            if (window_.pos() != centred) {
                window_.move(centred);
                inPlace = false;
            }
        }
    }
    // Settling restarts with each look that finds the window in place; without
    // a frame, only the frame wait ends the placing.
    const Phase before = phase_;
    if (inPlace && !frame.isNull() && window_.size() == client) {
        phase_ = Phase::Settling;
        wait_.start(waits_.settleMs);
        return;
    }
    phase_ = Phase::Placing;
    if (before == Phase::Settling)
        wait_.stop();
    // A mapped window without a frame waits for one (a wait already running
    // is not extended).
    if (frame.isNull() && mapped_ && !wait_.isActive())
        wait_.start(waits_.frameMs);
}

void WindowPlacement::WaitOver()
{
    switch (phase_) {
    case Phase::Settling:
        // A late configure from the window manager can still undo a move: one
        // more look, and the window is left alone only if it is still in place.
        Place();
        if (phase_ == Phase::Settling)
            Finish();
        break;
    case Phase::Placing:
        // No window manager, or one that draws no frames (or none yet): the
        // window is sized and centred for none, and from now on left where it
        // is unless a frame turns up. Nonsense is a frame still coming.
        if (!Frame().isNull())
            break;
        Place();
        // Without a frame the look cannot settle: it leaves the window
        // Placing, or Done at the cap.
        if (phase_ == Phase::Placing) {
            phase_ = Phase::Unframed;
            wait_.stop();
        }
        break;
    default:
        break;
    }
}

void WindowPlacement::Finish()
{
    phase_ = Phase::Done;
    wait_.stop();
    window_.removeEventFilter(this);
    if (QWindow* handle = window_.windowHandle())
        handle->removeEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // Framing the window moves it; each move is a chance to see the frame.
        if (watched == &window_)
            lookSoon_();
        break;
    case QEvent::Expose:
        // Mapped: a window without a frame a frame wait later is placed for
        // none (a later frame is still acted on).
        if (!mapped_ && window_.windowHandle() && window_.windowHandle()->isExposed()) {
            mapped_ = true;
            if (phase_ == Phase::Placing && !wait_.isActive())
                wait_.start(waits_.frameMs);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // The user's first press in the window ends the placing, framed or not.
        Finish();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
