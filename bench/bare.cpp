// SPDX-License-Identifier: MIT
// The baseline: a bare Qt window of a form's shape, with the form font and the
// given client size, and nothing else.
//   bare WIDTH HEIGHT
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    QWidget window;
    QFont font(QStringLiteral("VL PGothic"));
    font.setPixelSize(15);
    window.setFont(font);
    // Resolved as in any window that shows text: the font database's set-up and
    // the font's loading belong to every such program. Nothing is drawn in it.
    (void)window.fontMetrics().height();
    window.resize(args[1].toInt(), args[2].toInt());
    window.show();
    return app.exec();
}
