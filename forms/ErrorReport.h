// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <functional>

class QWidget;

// The default error report, all of it: an error that leaves an event handler
// ends the handler there and is shown in a modal stop box (TErrorBox) with the
// application's title (its application name) as caption. The box belongs to
// the form whose handler failed (without one, the active window, else an open
// one: the main form); after OK that form is active again, with its focus
// where it was. Errors never unwind through
// Qt's frames, which Debian builds without exception support.

// Runs one event handler of form, and reports what leaves it.
void HandleEvent(const std::function<void()>& handler, QWidget* form = nullptr) noexcept;

// Reports an error: at once, or once control is back in the event loop while a
// DeferErrorReports lives.
void ReportError(const std::exception& error, QWidget* form = nullptr);

// While one lives, reports wait until control is back in the event loop and no
// button is held down (they wait for the release, 2 s at most): a modal box opened while a focus change is being
// delivered, in the middle of a mouse press, would leave the pressed button
// drawn down.
class DeferErrorReports {
public:
    DeferErrorReports();
    ~DeferErrorReports();
    DeferErrorReports(const DeferErrorReports&) = delete;
    DeferErrorReports& operator=(const DeferErrorReports&) = delete;

    static bool Active();
};
