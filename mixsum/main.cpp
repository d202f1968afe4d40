#include "AppIcon.h"
#include "Application.h"
#include "Fmain.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.SetIcon(PaintAppIcon(QStringLiteral("＋－"), QColor(0x2e, 0x6f, 0xb7)));
    app.CreateForm(Form1);
    return app.Run();
}
