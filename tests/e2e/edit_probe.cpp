// SPDX-License-Identifier: MIT
// An edit box above a stock QLineEdit without a length limit, each 300 x 30
// at x 10, the box at y 10 and the stock one at y 60, in the same font: the
// X11 editing test drives both with the same mouse and keys and compares.
// Every change of either goes to stdout, one line each: "box" or "stock",
// then its text (a long one as its length and first character), cursor,
// selection start and selected length. F12 gives both the text "1234" again,
// with no history, the cursor at the end and the focus in the box. F11 prints
// "history", then whether QLineEdit's own history of each can undo: a large
// edit of the box's is not in it. F10 adds a character to a third, stock box
// named "mark" below the two: its change is the last of those before it that
// a screen reader hears.
#include "Application.h"
#include "TEdit.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

#include <cstdio>
#include <limits>

namespace {
void Report(const char* name, const QLineEdit* e)
{
    const QString t = e->text();
    const QString shown = t.size() <= 40 ? t : QStringLiteral("<%1x%2>").arg(t.size()).arg(t.at(0));
    std::printf("%s %s %d %d %d\n", name, qPrintable(shown), e->cursorPosition(), e->selectionStart(),
                int(e->selectionLength()));
    std::fflush(stdout);
}

void Watch(const char* name, QLineEdit* e)
{
    auto report = [name, e] { Report(name, e); };
    QObject::connect(e, &QLineEdit::textChanged, report);
    QObject::connect(e, &QLineEdit::cursorPositionChanged, report);
    QObject::connect(e, &QLineEdit::selectionChanged, report);
}
} // namespace

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("edit-probe"));
    window.resize(320, 130);
    auto* box = new TEdit(&window);
    auto* stock = new QLineEdit(&window);
    stock->setMaxLength(std::numeric_limits<int>::max());
    box->setAccessibleName(QStringLiteral("box"));
    stock->setAccessibleName(QStringLiteral("stock"));
    box->setGeometry(10, 10, 300, 30);
    stock->setGeometry(10, 60, 300, 30);
    auto* mark = new QLineEdit(&window);
    mark->setAccessibleName(QStringLiteral("mark"));
    mark->setFocusPolicy(Qt::NoFocus);
    mark->setGeometry(10, 100, 300, 25);
    Watch("box", box);
    Watch("stock", stock);
    auto reset = [&] {
        for (QLineEdit* e : {static_cast<QLineEdit*>(box), stock}) {
            e->setText(QStringLiteral("1234"));
            Report(e == stock ? "stock" : "box", e);
        }
        box->setFocus(Qt::MouseFocusReason);
    };
    QObject::connect(new QShortcut(Qt::Key_F12, &window), &QShortcut::activated, reset);
    QObject::connect(new QShortcut(Qt::Key_F10, &window), &QShortcut::activated,
                     [mark] { mark->setText(mark->text() + QLatin1Char('m')); });
    QObject::connect(new QShortcut(Qt::Key_F11, &window), &QShortcut::activated, [&] {
        std::printf("history %d %d\n", int(box->isUndoAvailable()), int(stock->isUndoAvailable()));
        std::fflush(stdout);
    });
    reset();
    window.show();
    window.activateWindow(); // no window manager gives it the focus
    return QApplication::exec();
}
