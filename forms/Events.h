// SPDX-License-Identifier: MIT
#pragma once

#include "ErrorReport.h"

#include <QObject>

// Connects a control's signal to a form's event handler `void Handler(QObject* Sender)`,
// through HandleEvent: an error that leaves the handler goes to the report.
template <class Control, class Signal, class Form>
QMetaObject::Connection ConnectEvent(Control* sender, Signal signal, Form* form,
                                     void (Form::*handler)(QObject*))
{
    return QObject::connect(sender, signal, form, [sender, form, handler] {
        HandleEvent([&] { (form->*handler)(sender); }, form);
    });
}
