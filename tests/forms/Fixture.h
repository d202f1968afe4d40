// SPDX-License-Identifier: MIT
// What several of the forms' widget tests share: a form description with a
// control of each kind, and the failures a handler can meet.
#pragma once

#include "Exceptions.h"
#include "TForm.h"
#include "ui_ScaleFixture.h"

#include <stdexcept>
#include <string>

// Throws what a handler can meet: one of ours, a library error, or anything else.
[[gnu::noinline]] inline void Fail(int kind, const std::string& message)
{
    if (kind == 0)
        throw EConvertError(message);
    if (kind == 1)
        throw std::out_of_range(message);
    if (kind == 2)
        throw 42;
}

// A form description of the same kinds of control as the programs', with one
// control that has a font of its own.
class Fixture : public TForm, public Ui::ScaleFixture {
public:
    explicit Fixture(const QString& family = {})
    {
        setupUi(this);
        if (!family.isEmpty()) {
            QFont f = font();
            f.setFamilies({family});
            setFont(f);
        }
        Loaded();
    }

    // Handlers that fail, connected by the tests that need them.
    void BoxExit(QObject*) { Fail(0, "exit failed"); }
    void PushClick(QObject*) { Fail(0, "click failed"); }
};
