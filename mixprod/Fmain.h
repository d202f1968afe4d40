// SPDX-License-Identifier: MIT
#pragma once

#include "TForm.h"
#include "ui_Fmain.h"

// The main window of mixprod: two mixed numbers, an operator, and their product
// or quotient; a button that resets every box to 0.
class TForm1 : public TForm, private Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

private:
    // Has a screen reader say the answer the boxes now show.
    void SayAnswer();
};

extern TForm1* Form1;
