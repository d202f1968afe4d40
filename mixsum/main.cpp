// SPDX-License-Identifier: MIT
#include "AppIcon.h"
#include "Application.h"
#include "Fmain.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.SetIcon(WindowIcon());
    // CreateForm is handed the global Form1, which Fmain.cpp starts at null.
    app.CreateForm(Form1);
    return app.Run();
}
