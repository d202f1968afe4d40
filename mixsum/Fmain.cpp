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
    if (box->text() == QLatin1String("0"))
        box->setText(QStringLiteral("1"));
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

    auto [W, N, D] = CalcAddSub(IntF, BunsiF, BunboF, IntB, BunsiB, BunboB, Op);

    // A negative answer comes as a negative whole part with a positive fraction
    // (1 1/3 - 1 1/2 = -1 + 5/6). Both parts get the answer's sign, so that what
    // is shown reads as its value: -1/6.
    if (D > 0 && ((W > 0 && N < 0) || (W < 0 && N > 0))) {
        const std::int64_t v = std::int64_t(W) * D + N;
        W = std::int32_t(v / D);
        N = std::int32_t(v % D);
    }
    if (W != 0)
        edtIntA->SetText(IntToStr(W));
    if (N != 0) {
        edtBunsiA->SetText(IntToStr(N));
        edtBunboA->SetText(IntToStr(D));
    }

    MessageBeep(0);
    SayAnswer();
}
