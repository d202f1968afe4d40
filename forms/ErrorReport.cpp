// SPDX-License-Identifier: MIT
#include "ErrorReport.h"

#include "ErrorBox.h"
#include "ErrorText.h"
#include "Exceptions.h"
#include "WindowSystem.h"
#include "SoonOnce.h"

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

// The window a report without a form of its own belongs to: the active one,
// else a window of the program that is open (the main form, in a program of
// one form).
QWidget* FallbackOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window)
            return w;
    return nullptr;
}

void Show(const std::string& message, QWidget* owner)
{
    // The box always has an owner to come back to: in a burst of presses no
    // window may be active at the moment it opens.
    QPointer<QWidget> form = owner ? owner->window() : FallbackOwner();
    QPointer<QWidget> focus = form ? form->focusWidget() : nullptr;
    {
        // The application's name is its title (the application object sets it).
        // The box is the form's child, and the form can go while the box is
        // open (a timer deletes it): then the box goes with it, and what is
        // left of it afterwards is deleted here, once.
        QPointer<TErrorBox> box =
            new TErrorBox(form, QCoreApplication::applicationName(), QString::fromStdString(ErrorReportText(message)));
        box->exec();
        delete box.data();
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
// came. While the first waits for a release it hears every release of the
// program; a release that never comes to it (a press held for long, or let go
// outside the program) is waited for HeldMs at most.
class Deferred : public QObject {
public:
    explicit Deferred(QObject* parent) : QObject(parent)
    {
        held_.setSingleShot(true);
        held_.setInterval(HeldMs);
        connect(&held_, &QTimer::timeout, this, [this] { ShowFirst(); });
    }

    void Add(std::string message, QWidget* owner)
    {
        waiting_.push_back({std::move(message), owner, owner != nullptr});
        if (!showing_ && !held_.isActive())
            nextSoon_();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Looked at once the release has been handled: the button it lets go
        // of is up then, its click over.
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
            nextSoon_();
        return QObject::eventFilter(watched, event);
    }

private:
    struct Report {
        std::string message;
        QPointer<QWidget> owner;
        bool hadOwner;
    };

    // A press lasts a few hundred milliseconds; one held longer does not keep
    // the report back for ever.
    static constexpr int HeldMs = 2000;

    static bool PressUnderWay(const QWidget* owner)
    {
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return true;
        if (owner)
            for (const QAbstractButton* b : owner->findChildren<QAbstractButton*>())
                if (b->isDown())
                    return true;
        return false;
    }

    void Next()
    {
        if (showing_)
            return;
        // A report whose form is gone goes with it.
        while (!waiting_.empty() && waiting_.front().hadOwner && !waiting_.front().owner)
            waiting_.pop_front();
        if (waiting_.empty()) {
            StopWaiting();
            return;
        }
        if (PressUnderWay(waiting_.front().owner)) {
            if (!held_.isActive()) {
                qApp->installEventFilter(this);
                held_.start();
            }
            return;
        }
        ShowFirst();
    }

    void ShowFirst()
    {
        StopWaiting();
        if (waiting_.empty())
            return;
        const Report shown = std::move(waiting_.front());
        waiting_.pop_front();
        if (shown.hadOwner && !shown.owner) {
            nextSoon_();
            return;
        }
        showing_ = true; // the box runs an event loop of its own
        Show(shown.message, shown.owner);
        showing_ = false;
        if (!waiting_.empty())
            nextSoon_();
    }

    void StopWaiting()
    {
        held_.stop();
        qApp->removeEventFilter(this);
    }

    std::deque<Report> waiting_;
    QTimer held_;
    // Once control is back in the event loop.
    SoonOnce nextSoon_{this, [this] { Next(); }};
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
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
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
