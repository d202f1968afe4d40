// SPDX-License-Identifier: MIT
#pragma once

// The forms are designed in "ＭＳ Ｐゴシック"; VL PGothic stands in for it.

// Whether the forms' own font is used as it is installed, with nothing
// standing in: on Windows where it is installed (a Japanese Windows); never on
// Linux, where the stand-in, whose cells the layout is measured with, is used
// even beside a copy of the original.
bool UsesInstalledFormFont();

// Makes the stand-in findable where the system may lack it: on Windows it
// comes with the program, in its fonts folder; on Linux it is installed
// (fonts-vlgothic).
void ProvideStandInFont();
