// SPDX-License-Identifier: MIT
#include "ErrorReport.h"

#include "Application.h"
#include "ErrorBox.h"
#include "ErrorText.h"
#include "Exceptions.h"
#include "Platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <string>

namespace {

std::string MessageOf(const std::exception& error)
{
    const auto* own = dynamic_cast<const Exception*>(&error);
    return own ? own->Message() : std::string(error.what());
}

void Show(const std::string& message, QWidget* owner)
{
    if (!Application)
        return;
    // The box always has an owner to come back to: in a burst of presses no
    // window may be active at the moment it opens.
    QPointer<QWidget> form = owner ? owner->window() : QApplication::activeWindow();
    if (!form)
        form = Application->MainForm();
    QPointer<QWidget> focus = form ? form->focusWidget() : nullptr;
    {
        TErrorBox box(form, Application->Title(), QString::fromStdString(ErrorReportText(message)));
        box.exec();
    }
    // The box is modal to the whole program; afterwards the form gets the
    // activation back, with its focus where it was.
    if (form) {
        if (!OnWayland())
            form->activateWindow();
        if (focus && focus->window() == form)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

// Reports deferred until the press under way is over, shown in the order they
// came, polled by one timer.
class Deferred : public QObject {
public:
    explicit Deferred(QObject* parent) : QObject(parent)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &Deferred::Poll);
    }

    void Add(std::string message, QWidget* owner)
    {
        waiting_.push_back({std::move(message), owner, owner != nullptr});
        if (!timer_.isActive() && !showing_)
            Next(0);
    }

private:
    struct Report {
        std::string message;
        QPointer<QWidget> owner;
        bool hadOwner;
    };

    // A press lasts a few hundred milliseconds; one held longer (2 s) does not
    // keep the report back for ever.
    static constexpr int PollMs = 10;
    static constexpr int MaxPolls = 200;

    void Next(int delayMs)
    {
        polls_ = 0;
        timer_.start(delayMs);
    }

    void Poll()
    {
        if (waiting_.empty())
            return;
        Report& report = waiting_.front();
        if (report.hadOwner && !report.owner) {
            waiting_.pop_front(); // the form is gone, and its error with it
            Next(0);
            return;
        }
        bool pressed = QGuiApplication::mouseButtons() != Qt::NoButton;
        if (report.owner)
            for (const QAbstractButton* b : report.owner->findChildren<QAbstractButton*>())
                pressed = pressed || b->isDown();
        if (pressed && polls_ < MaxPolls) {
            ++polls_;
            timer_.start(PollMs);
            return;
        }
        const Report shown = std::move(report);
        waiting_.pop_front();
        showing_ = true; // the box runs an event loop of its own
        Show(shown.message, shown.owner);
        showing_ = false;
        if (!waiting_.empty())
            Next(0);
    }

    std::deque<Report> waiting_;
    QTimer timer_;
    int polls_ = 0;
    bool showing_ = false;
};

Deferred& DeferredReports()
{
    // Goes with the application object, with its timer.
    static QPointer<Deferred> deferred;
    if (!deferred)
        deferred = new Deferred(qApp);
    return *deferred;
}

int deferring = 0;

} // namespace

DeferErrorReports::DeferErrorReports()
{
    ++deferring;
}

DeferErrorReports::~DeferErrorReports()
{
    --deferring;
}

bool DeferErrorReports::Active()
{
    return deferring > 0;
}

void ReportError(const std::exception& error, QWidget* form)
{
    if (!Application)
        return;
    if (DeferErrorReports::Active())
        DeferredReports().Add(MessageOf(error), form);
    else
        Show(MessageOf(error), form);
}

void HandleEvent(const std::function<void()>& handler, QWidget* form) noexcept
{
    try {
        handler();
    } catch (const std::exception& e) {
        ReportError(e, form);
    } catch (...) {
        ReportError(Exception("unknown error"), form);
    }
}
