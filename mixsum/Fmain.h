// SPDX-License-Identifier: MIT
#pragma once

#include "TForm.h"
#include "ui_Fmain.h"

// The main window of mixsum: two mixed numbers, an operator, and their sum or
// difference in lowest terms.
class TForm1 : public TForm, private Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    void edtBunboFExit(QObject* Sender);
    void edtBunboBExit(QObject* Sender);
    void Button1Click(QObject* Sender);

private:
    // Has a screen reader say the answer the boxes now show.
    void SayAnswer();
};

extern TForm1* Form1;
