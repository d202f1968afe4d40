#pragma once

#include <QObject>

#include <functional>

// Runs one event handler. An error that leaves it ends the handler there and goes
// to the application's error report; it never unwinds through Qt's frames, which
// Debian builds without exception support.
void HandleEvent(const std::function<void()>& handler) noexcept;

// Connects a control's signal to a form's event handler `void Handler(QObject* Sender)`.
template <class Control, class Signal, class Form>
QMetaObject::Connection ConnectEvent(Control* sender, Signal signal, Form* form,
                                     void (Form::*handler)(QObject*))
{
    return QObject::connect(sender, signal, form, [sender, form, handler] {
        HandleEvent([&] { (form->*handler)(sender); });
    });
}
