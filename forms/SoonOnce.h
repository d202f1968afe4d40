// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

// Runs a function once control is back in the event loop; the calls made
// before it has run are one. Goes with its owner: a call still queued when
// the owner is gone does not run.
class SoonOnce {
public:
    SoonOnce(QObject* owner, std::function<void()> run) : owner_(owner), run_(std::move(run)) {}

    void operator()()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(owner_, [this] {
            pending_ = false;
            run_();
        }, Qt::QueuedConnection);
    }

private:
    QObject* owner_;
    std::function<void()> run_;
    bool pending_ = false;
};
