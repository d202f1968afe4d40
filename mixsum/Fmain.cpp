// SPDX-License-Identifier: MIT
#include "Fmain.h"

#include "Announce.h"
#include "AnswerPhrase.h"
#include "CalcAddSub.h"
#include "Convert.h"
#include "Events.h"
#include "MessageBeep.h"

#include <cstdint>

TForm1* Form1 = nullptr;

namespace {

// A bare "0" is no denominator: leaving the box makes it 1. Anything else,
// even a text that converts to 0, is the user's.
void GuardDenominator(TEdit* box)
{
    if (box->Text() == "0")
        box->SetText("1");
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent)
{
    setupUi(this);
    Loaded();
    ConnectEvent(edtBunboF, &TEdit::Exit, this, &TForm1::edtBunboFExit);
    ConnectEvent(edtBunboB, &TEdit::Exit, this, &TForm1::edtBunboBExit);
    ConnectEvent(Button1, &TButton::clicked, this, &TForm1::Button1Click);
}

void TForm1::SayAnswer()
{
    // The answer boxes are not focused, so a screen reader does not read their
    // new texts by itself.
    Announce(this, QString::fromStdString(AnswerPhrase(edtIntA->Text(), edtBunsiA->Text(), edtBunboA->Text())));
}

void TForm1::edtBunboFExit(QObject*)
{
    GuardDenominator(edtBunboF);
}

void TForm1::edtBunboBExit(QObject*)
{
    GuardDenominator(edtBunboB);
}

void TForm1::Button1Click(QObject*)
{
    edtIntA->clear();
    edtBunboA->clear();
    edtBunsiA->clear();

    const std::int32_t IntF = StrToInt(edtIntF->Text());
    const std::int32_t IntB = StrToInt(edtIntB->Text());
    const std::int32_t BunboF = StrToInt(edtBunboF->Text());
    const std::int32_t BunboB = StrToInt(edtBunboB->Text());
    const std::int32_t BunsiF = StrToInt(edtBunsiF->Text());
    const std::int32_t BunsiB = StrToInt(edtBunsiB->Text());
    const std::int32_t Op = OpGroup->ItemIndex();

    const auto [W, N, D] = CalcAddSub(IntF, BunsiF, BunboF, IntB, BunsiB, BunboB, Op);
    const auto [IntA, BunsiA, BunboA] = SignedAnswer(W, N, D);

    if (IntA != 0)
        edtIntA->SetText(IntToStr(IntA));
    if (BunsiA != 0) {
        edtBunsiA->SetText(IntToStr(BunsiA));
        edtBunboA->SetText(IntToStr(BunboA));
    }

    MessageBeep(0);
    SayAnswer();
}
