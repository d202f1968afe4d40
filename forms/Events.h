// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

#include <functional>

// Runs one event handler of form. An error that leaves it ends the handler there
// and goes to the application's error report, in a box owned by form; it never
// unwinds through Qt's frames, which Debian builds without exception support.
void HandleEvent(const std::function<void()>& handler, QWidget* form = nullptr) noexcept;

// While one lives, errors from handlers are reported once control is back in
// the event loop: a modal box opened while a focus change is being delivered,
// in the middle of a mouse press, would leave the pressed button drawn down.
class DeferErrorReports {
public:
    DeferErrorReports();
    ~DeferErrorReports();
    DeferErrorReports(const DeferErrorReports&) = delete;
    DeferErrorReports& operator=(const DeferErrorReports&) = delete;

    static bool Active();
};

// Connects a control's signal to a form's event handler `void Handler(QObject* Sender)`.
template <class Control, class Signal, class Form>
QMetaObject::Connection ConnectEvent(Control* sender, Signal signal, Form* form,
                                     void (Form::*handler)(QObject*))
{
    return QObject::connect(sender, signal, form, [sender, form, handler] {
        HandleEvent([&] { (form->*handler)(sender); }, form);
    });
}
