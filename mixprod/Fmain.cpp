// SPDX-License-Identifier: MIT
#include "Fmain.h"

#include "Announce.h"
#include "AnswerPhrase.h"
#include "CalcMulDiv.h"
#include "Convert.h"
#include "Events.h"

#include <cstdint>

// The form's two buttons work on the same nine boxes: one reads both operands, has CalcMulDiv
// compute and shows the answer, the other zeroes everything. Both end by announcing the answer
// boxes' texts.
TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : TForm(parent)
{
    setupUi(this);
    Loaded();
    ConnectEvent(Button1, &TButton::clicked, this, &TForm1::Button1Click);
    ConnectEvent(Button2, &TButton::clicked, this, &TForm1::Button2Click);
}

void TForm1::SayAnswer()
{
    // The answer boxes are not focused, so a screen reader does not read their
    // new texts by itself.
    Announce(this, QString::fromStdString(AnswerPhrase(edtIntA->Text(), edtBunsiA->Text(), edtBunboA->Text())));
}

void TForm1::Button1Click(QObject*)
{
    // Emptied before anything can throw: after a division by zero or an overflow the boxes stay
    // blank instead of showing the previous answer.
    edtIntA->clear();
    edtBunsiA->clear();
    edtBunboA->clear();

    const std::int32_t IntF = StrToInt(edtIntF->Text());
    const std::int32_t BunsiF = StrToInt(edtBunsiF->Text());
    const std::int32_t BunboF = StrToInt(edtBunboF->Text());
    const std::int32_t Act = rgAct->ItemIndex();
    const std::int32_t IntB = StrToInt(edtIntB->Text());
    const std::int32_t BunsiB = StrToInt(edtBunsiB->Text());
    const std::int32_t BunboB = StrToInt(edtBunboB->Text());

    // CalcMulDiv writes nothing for an Act other than 0 or 1, so the answer shown is then 0 0/0.
    std::int32_t IntA = 0;
    std::int32_t BunsiA = 0;
    std::int32_t BunboA = 0;
    CalcMulDiv(IntF, BunsiF, BunboF, Act, IntB, BunsiB, BunboB, IntA, BunsiA, BunboA);

    edtIntA->SetText(IntToStr(IntA));
    edtBunsiA->SetText(IntToStr(BunsiA));
    edtBunboA->SetText(IntToStr(BunboA));
    SayAnswer();
}

void TForm1::Button2Click(QObject*)
{
    // The operation chosen in rgAct is kept.
    for (TEdit* box : {edtIntF, edtBunboF, edtBunsiF, edtIntB, edtBunboB, edtBunsiB, edtIntA, edtBunboA, edtBunsiA})
        box->SetText("0");
    SayAnswer();
}
