// SPDX-License-Identifier: MIT
// A plain line edit that takes the input method, as any Qt program's does:
// the input-method test's control, which shows that the stack it started
// really composes. Every change of its text goes to stdout, one line each.
#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("im-probe"));
    QObject::connect(&edit, &QLineEdit::textChanged, [](const QString& text) {
        std::printf("text:%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    edit.resize(200, 30);
    edit.show();
    edit.activateWindow(); // no window manager gives it the focus
    return app.exec();
}
