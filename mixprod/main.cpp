/*
 * Builds the application object, sets a painted icon, creates Form1 and returns Run's result.
 */
#include "AppIcon.h"
#include "Application.h"
#include "Fmain.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.SetIcon(PaintAppIcon(QStringLiteral("×÷"), QColor(0xc0, 0x4a, 0x2b)));
    app.CreateForm(Form1);
    return app.Run();
}
