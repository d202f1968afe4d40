// SPDX-License-Identifier: MIT
// The edit box (TEdit): its one level of undo, its context menu, edits as
// QLineEdit makes them, drops and pastes, its height. The other rooms of the
// form framework have a test file each.
#include "Application.h"
#include "FormTest.h"
#include "ProcessStats.h"
#include "TEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <tuple>
#include <utility>

class TestForms : public QObject {
    Q_OBJECT

private slots:
    void anEditBoxKeepsOneLevelOfUndo()
    {
        QWidget window;
        auto* box = new TEdit(&window);
        QVERIFY(ShowActive(&window));
        box->setFocus(Qt::TabFocusReason);
        Type("12");
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("12abc"));
        // No edit leaves anything in QLineEdit's own history.
        QVERIFY(!box->isUndoAvailable());
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("12"));
        Press(Qt::Key_Z, Qt::ControlModifier); // the platform's undo undoes itself
        QCOMPARE(box->text(), QStringLiteral("12abc"));
        // A second edit after an undo is the one that Undo takes back.
        Press(Qt::Key_Backspace);
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("12abc"));
        // Text the program sets leaves nothing to undo.
        box->setText(QStringLiteral("0"));
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("0"));
    }

    void theContextMenuEditsThroughTheOneLevel()
    {
        QWidget window;
        auto* box = new TEdit(&window);
        QVERIFY(ShowActive(&window));
        box->setFocus(Qt::MouseFocusReason);
        // Runs one action of the box's context menu, found by its standard name,
        // and says which actions it showed and which were enabled.
        auto useMenu = [&](const QString& name) {
            QStringList shown, enabled;
            QTimer::singleShot(50, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                QAction* chosen = nullptr;
                for (QAction* a : menu->actions()) {
                    if (!a->isVisible() || a->isSeparator())
                        continue;
                    shown << a->objectName();
                    if (a->isEnabled())
                        enabled << a->objectName();
                    if (a->objectName() == name)
                        chosen = a;
                }
                menu->close();
                if (chosen)
                    chosen->trigger();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(box, &event);
            return std::pair(shown, enabled);
        };
        box->setText(QStringLiteral("1234"));
        auto [shown, enabled] = useMenu(QString());
        QCOMPARE(shown, QStringList({"edit-undo", "edit-cut", "edit-copy", "edit-paste", "edit-delete", "select-all"}));
        QVERIFY(!enabled.contains("edit-undo")); // the program's text: nothing to undo
        QVERIFY(!enabled.contains("edit-cut"));  // nor anything selected
        box->setSelection(3, -2);                // "23", backwards
        useMenu(QStringLiteral("edit-cut"));
        QCOMPARE(box->text(), QStringLiteral("14"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("23"));
        QCOMPARE(box->cursorPosition(), 1);
        useMenu(QStringLiteral("edit-paste"));
        QCOMPARE(box->text(), QStringLiteral("1234"));
        QCOMPARE(box->cursorPosition(), 3);
        box->setSelection(0, 1);
        useMenu(QStringLiteral("edit-delete"));
        QCOMPARE(box->text(), QStringLiteral("234"));
        QVERIFY(!box->isUndoAvailable());
        std::tie(shown, enabled) = useMenu(QStringLiteral("edit-undo"));
        QVERIFY(enabled.contains("edit-undo"));
        QCOMPARE(box->text(), QStringLiteral("1234"));
        // A read-only box offers only to copy and select.
        box->setReadOnly(true);
        std::tie(shown, enabled) = useMenu(QString());
        QCOMPARE(shown, QStringList({"edit-copy", "select-all"}));
    }

    void editsAsQLineEditDoesWithoutItsHistory_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor"); // the selection as QLineEdit::setSelection takes it
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("keyText");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        QTest::newRow("typing in the middle") << "1234" << 2 << 0 << int(Qt::Key_5) << none << "5";
        QTest::newRow("typing over a selection from 0") << "1234" << 0 << 2 << int(Qt::Key_5) << none << "5";
        QTest::newRow("typing over a backward selection") << "1234" << 3 << -2 << int(Qt::Key_5) << none << "5";
        QTest::newRow("typing at the end") << "12" << 2 << 0 << int(Qt::Key_Minus) << none << "-";
        QTest::newRow("a full-width character typed") << "12" << 1 << 0 << int(Qt::Key_unknown) << none << "２";
        QTest::newRow("Backspace in the middle") << "1234" << 2 << 0 << int(Qt::Key_Backspace) << none << "";
        QTest::newRow("Backspace after the first character") << "1234" << 1 << 0 << int(Qt::Key_Backspace) << none << "";
        QTest::newRow("Backspace at the start") << "1234" << 0 << 0 << int(Qt::Key_Backspace) << none << "";
        QTest::newRow("Backspace over a backward selection") << "1234" << 3 << -2 << int(Qt::Key_Backspace) << none << "";
        QTest::newRow("Backspace after a surrogate pair") << "1\U0001F600" << 3 << 0 << int(Qt::Key_Backspace) << none << "";
        QTest::newRow("Backspace after a combining mark") << "e\u0301x" << 2 << 0 << int(Qt::Key_Backspace) << none << "";
        QTest::newRow("Delete at the start") << "1234" << 0 << 0 << int(Qt::Key_Delete) << none << "";
        QTest::newRow("Delete at the end") << "1234" << 4 << 0 << int(Qt::Key_Delete) << none << "";
        QTest::newRow("Delete before a combining mark") << "e\u0301x" << 0 << 0 << int(Qt::Key_Delete) << none << "";
        QTest::newRow("Delete a selection from 0") << "1234" << 0 << 3 << int(Qt::Key_Delete) << none << "";
        QTest::newRow("Ctrl+Backspace takes a word") << "12 34" << 5 << 0 << int(Qt::Key_Backspace) << ctrl << "";
        QTest::newRow("Ctrl+Delete takes a word") << "12 34" << 0 << 0 << int(Qt::Key_Delete) << ctrl << "";
        QTest::newRow("Ctrl+X cuts the selection") << "1234" << 1 << 2 << int(Qt::Key_X) << ctrl << "";
        QTest::newRow("Ctrl+X without a selection") << "1234" << 1 << 0 << int(Qt::Key_X) << ctrl << "";
        QTest::newRow("Shift+Delete") << "1234" << 3 << -3 << int(Qt::Key_Delete) << shift << "";
        QTest::newRow("Ctrl+V at the cursor") << "1234" << 2 << 0 << int(Qt::Key_V) << ctrl << "";
        QTest::newRow("Ctrl+V over a backward selection") << "1234" << 4 << -3 << int(Qt::Key_V) << ctrl << "";
        QTest::newRow("Shift+Insert") << "1234" << 1 << 0 << int(Qt::Key_Insert) << shift << "";
        QTest::newRow("Ctrl+K") << "1234" << 1 << 0 << int(Qt::Key_K) << ctrl << "";
        QTest::newRow("Ctrl+A selects and edits nothing") << "1234" << 2 << 0 << int(Qt::Key_A) << ctrl << "";
        QTest::newRow("Ctrl+Z with nothing done") << "1234" << 2 << 0 << int(Qt::Key_Z) << ctrl << "";
    }

    void editsAsQLineEditDoesWithoutItsHistory()
    {
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, length);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, keyText);
        QWidget window;
        auto* box = new TEdit(&window);
        auto* plain = new QLineEdit(&window); // what the platform's box does, the oracle
        QVERIFY(ShowActive(&window));
        // What each box shows right after the key, and the clipboard as it left it.
        auto state = [](QLineEdit* e) {
            return QStringList({e->text(), QString::number(e->cursorPosition()), QString::number(e->selectionStart()),
                                e->selectedText(), e->isModified() ? "modified" : "not modified",
                                QGuiApplication::clipboard()->text()});
        };
        QList<QStringList> after;
        for (QLineEdit* e : {static_cast<QLineEdit*>(box), plain}) {
            QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
            e->setText(text);
            e->setSelection(anchor, length);
            e->setFocus(Qt::MouseFocusReason);
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key(key), keyText, Qt::KeyboardModifiers(modifiers));
            after << state(e);
        }
        QCOMPARE(after[0], after[1]);
        QVERIFY(!box->isUndoAvailable());
        const QString edited = box->text();
        box->setFocus(Qt::MouseFocusReason);
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), text);
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), edited);
    }

    void aDropGoesInWhereItIsLetGo()
    {
        QWidget window;
        auto* box = new TEdit(&window);
        QVERIFY(ShowActive(&window));
        box->setText(QStringLiteral("1234"));
        box->setSelection(0, 4);
        QMimeData mime;
        mime.setText(QStringLiteral("56"));
        box->setCursorPosition(2);
        const QPoint between = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        box->setSelection(0, 4);
        QDragEnterEvent enter(between, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(between, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(box->text(), QStringLiteral("125634"));
        QCOMPARE(box->cursorPosition(), 4);
        QVERIFY(!box->isUndoAvailable());
        box->Undo();
        QCOMPARE(box->text(), QStringLiteral("1234"));
    }

    void pastesCostWhatTheirTextCosts()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer holds freed memory in quarantine");
#endif
        QWidget window;
        if (window.logicalDpiY() != 120 || window.devicePixelRatioF() != 1)
            QSKIP("memory does not depend on the screen: measured once, at the design resolution");
        auto* box = new TEdit(&window);
        QVERIFY(ShowActive(&window));
        box->setFocus(Qt::TabFocusReason);
        auto paste = [&](const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            box->selectAll();
            Press(Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QCOMPARE(box->text().size(), text.size());
        };
        auto kib = [](qint64 bytes) { return QStringLiteral("%1 KiB").arg(bytes / 1024); };
        const qint64 idle = ResidentBytes();
        QVERIFY(idle > 0);
        // A box that holds 100 KB holds its layout too: the pastes are measured
        // from one of a third text, so that what they keep shows, not what one
        // text costs.
        paste(QString(100000, u'6'));
        const qint64 holding = ResidentBytes();
        const QString texts[] = {QString(100000, u'7'), QString(100000, u'8')};
        for (int i = 0; i < 100; ++i)
            paste(texts[i % 2]);
        const qint64 grown = ResidentBytes() - holding;
        QVERIFY2(grown < 5 * 1024 * 1024, qPrintable("100 pastes of 100 KB grew by " + kib(grown)));
        // The last paste can still be undone.
        Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(box->text() == texts[0]);
        // One large paste costs what the same length of text costs when the
        // program sets it (mostly QLineEdit's layout of every character), and a
        // few copies of the text (the clipboard's, the new text, slack): not a
        // record per character on top.
        const qint64 large = 4 * 1024 * 1024;
        const qint64 copy = large * qint64(sizeof(QChar));
        box->setText(QStringLiteral("1"));
        const qint64 beforeSet = ResidentBytes();
        box->setText(QString(large, u'9'));
        const qint64 set = ResidentBytes() - beforeSet;
        box->setText(QStringLiteral("1"));
        const qint64 beforePaste = ResidentBytes();
        paste(QString(large, u'8'));
        const qint64 pasted = ResidentBytes() - beforePaste;
        QVERIFY2(pasted < set + 4 * copy,
                 qPrintable("a 4 MB paste took " + kib(pasted) + ", set by the program " + kib(set)));
    }

    void editHeightFollowsItsFont()
    {
        TEdit box;
        box.setGeometry(0, 0, 40, 100);
        QFont f = box.font();
        f.setPixelSize(20);
        box.setFont(f);
        QCOMPARE(box.height(), QFontMetrics(f).height() + 8);
    }
};

FORM_TEST_MAIN(TestForms)
#include "test_forms.moc"
