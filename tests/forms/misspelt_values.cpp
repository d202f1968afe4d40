// SPDX-License-Identifier: MIT
// Sets up MisspeltValues.ui, whose Position and Kind name values the classes
// lack: built only by the test that expects the compiler to refuse it.
#include "TBitBtn.h"
#include "TForm.h"
#include "ui_MisspeltValues.h"

void SetUpMisspelt(TForm* form)
{
    Ui::MisspeltValues().setupUi(form);
}
