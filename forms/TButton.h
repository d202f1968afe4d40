// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

// A push button. Enter or Space clicks it while it has the focus; it is never a
// default button, so Enter elsewhere clicks nothing.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr) : QPushButton(parent)
    {
        // In a plain window, auto-default is what makes Enter click the focused
        // button; there is no dialog to make any button the default.
        setAutoDefault(true);
    }
};
