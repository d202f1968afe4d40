// SPDX-License-Identifier: MIT
#include "WindowPlacement.h"

#include "Platform.h"
#include "TForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

WindowPlacement::WindowPlacement(TForm& form) : form_(form)
{
    placeSoon_.setSingleShot(true);
    placeSoon_.setInterval(0);
    connect(&placeSoon_, &QTimer::timeout, this, &WindowPlacement::Place);
    settled_.setSingleShot(true);
    settled_.setInterval(SettleMs);
    connect(&settled_, &QTimer::timeout, this, &WindowPlacement::Settled);
    frameWait_.setSingleShot(true);
    frameWait_.setInterval(FrameWaitMs);
    connect(&frameWait_, &QTimer::timeout, this, &WindowPlacement::NoFrameSeen);
}

void WindowPlacement::Start(bool centre)
{
    if (phase_ != Phase::Idle)
        return;
    if (OnWayland()) {
        // The compositor places the window; it is only sized.
        form_.resize(form_.ClientSizeFor(Frame()));
        phase_ = Phase::Done;
        return;
    }
    centre_ = centre;
    phase_ = Phase::Placing;
    // The window's own events and the presses in any of its controls.
    qApp->installEventFilter(this);
    form_.resize(form_.ClientSizeFor(QMargins()));
    Place();
}

QMargins WindowPlacement::Frame() const
{
    if (frame_)
        return frame_();
    const QWindow* window = form_.windowHandle();
    return window ? window->frameMargins() : QMargins();
}

bool WindowPlacement::Plausible(const QMargins& frame) const
{
    // While the window is being reparented Qt can report nonsense.
    const QSize outer = form_.OuterSize();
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
        // up after the wait is a window manager that was slow to frame it.
        if (frame.isNull() || !Plausible(frame))
            return;
        phase_ = Phase::Placing;
    }
    if (++attempts_ > MaxAttempts) {
        Finish();
        return;
    }
    // Only a plausible frame counts; the window waits for the next event as it is.
    if (!Plausible(frame))
        return;
    const QSize client = form_.ClientSizeFor(frame);
    if (form_.size() != client)
        form_.resize(client);
    bool inPlace = true;
    if (centre_) {
        if (const QScreen* screen = form_.screen()) {
            const QSize framed = client.grownBy(frame);
            const QRect area = screen->geometry();
            const QPoint centred(area.x() + (area.width() - framed.width()) / 2,
                                 area.y() + (area.height() - framed.height()) / 2);
            // A window's pos() is that of its frame.
            if (form_.pos() != centred) {
                form_.move(centred);
                inPlace = false;
            }
        }
    }
    // Settling restarts with each look that finds the window in place; without
    // a frame, only the frame wait ends the placing.
    if (inPlace && !frame.isNull() && form_.size() == client) {
        phase_ = Phase::Settling;
        settled_.start();
    } else {
        phase_ = Phase::Placing;
        settled_.stop();
    }
}

void WindowPlacement::Settled()
{
    // A late configure from the window manager can still undo a move: one more
    // look, and the window is left alone only if it is still in place.
    phase_ = Phase::Placing;
    Place();
    if (phase_ == Phase::Settling)
        Finish();
}

void WindowPlacement::NoFrameSeen()
{
    // No window manager, or one that draws no frames (or none yet): the window
    // is sized and centred for none, and from now on left where it is unless a
    // frame turns up. A framed window settles instead.
    if (!Frame().isNull() || (phase_ != Phase::Placing && phase_ != Phase::Settling))
        return;
    Place();
    // Without a frame the look cannot settle: it leaves the window Placing,
    // or Done at the cap.
    if (phase_ == Phase::Placing)
        phase_ = Phase::Unframed;
}

void WindowPlacement::Finish()
{
    phase_ = Phase::Done;
    placeSoon_.stop();
    settled_.stop();
    frameWait_.stop();
    qApp->removeEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // Framing the window moves it; each move is a chance to see the frame.
        if (watched == &form_ && !placeSoon_.isActive())
            placeSoon_.start();
        break;
    case QEvent::Expose:
        // Mapped: a window without a frame half a second later is placed for
        // none (a later frame is still acted on). Exposes while the wait runs
        // do not extend it.
        if (watched == form_.windowHandle() && form_.windowHandle()->isExposed() && !frameWait_.isActive())
            frameWait_.start();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // The user's first press in the window ends the placing, framed or not.
        if (const auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == &form_)
            Finish();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
