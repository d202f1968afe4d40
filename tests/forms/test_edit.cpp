// SPDX-License-Identifier: MIT
// The edit box: it edits as a stock QLineEdit does, key for key, undo and redo
// and menu included; a large text that arrives at once is one step that costs
// what its text costs; its height follows its font; its exit event comes when
// the focus leaves it for another control of its form.
#include "Application.h"
#include "ErrorReport.h"
#include "Exceptions.h"
#include "FormTest.h"
#include "ProcessStats.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>

#include <limits>

namespace {

// A text of more characters than a box takes in QLineEdit's own steps.
QString Large(QChar c = u'7')
{
    return QString(TEdit::LargeEdit + 1, c);
}

// A text as a step shows it: long ones by their length and first character.
QString Shown(const QString& text)
{
    if (text.size() <= 40)
        return u'"' + text + u'"';
    return QStringLiteral("<%1 x %2>").arg(text.size()).arg(text.at(0));
}

// The menu items, as "Text" or "Text (off)", without their shortcuts.
QString MenuItems(const QMenu* menu)
{
    QStringList items;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        items << a->text().section(u'\t', 0, 0) + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    return items.join(u',');
}

// Opens a box's context menu, says what it offers, and runs the item whose
// text (QLineEdit's, untranslated here) starts with item, if any.
QString UseMenu(QLineEdit* box, const QString& item)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return QStringLiteral("no menu");
    const QString items = MenuItems(menu);
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
        if (!item.isEmpty() && a->text().remove(u'&').startsWith(item))
            chosen = a;
    // As a click on an item: the menu closes, then the item runs.
    const bool off = chosen && !chosen->isEnabled();
    menu->hide();
    if (chosen && !off)
        chosen->trigger();
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return off ? items + QStringLiteral(" | ") + item + QStringLiteral(" is off") : items;
}

// A box as the user sees it after a step, with whether it can undo and redo
// (for a TEdit, through the large edit too) and the clipboard.
QString StateOf(QLineEdit* box)
{
    const auto* edit = qobject_cast<TEdit*>(box);
    const bool undo = edit ? edit->CanUndo() : box->isUndoAvailable();
    const bool redo = edit ? edit->CanRedo() : box->isRedoAvailable();
    // A menu that stays behind once closed would pile up with every right click.
    const auto menus = box->findChildren<QMenu*>().size();
    return QStringLiteral("%1 cursor %2 selected %3 at %4%5%6 clipboard %7%8")
        .arg(Shown(box->text()))
        .arg(box->cursorPosition())
        .arg(Shown(box->selectedText()))
        .arg(box->selectionStart())
        .arg(undo ? " undo" : "", redo ? " redo" : "")
        .arg(Shown(QGuiApplication::clipboard()->text()))
        .arg(menus ? QStringLiteral(" menus %1").arg(menus) : QString());
}

// Runs one step of a script on a box, as a user makes it:
//   a single character  typed (a non-ASCII one as text alone)
//   KP<c>               the character from the keypad
//   Ctrl+Shift+Z ...    a key as QKeySequence spells it
//   menu:<item>         the context menu's item (Undo, Redo, Cut, Copy,
//                       Paste, Delete, Select_All); menu: opens and closes it
//   clip:<text>         the clipboard holds text (clip:large: Large())
//   drop:<n>:<text>     text dropped from elsewhere on character n (drop:<n>:large)
//   set:<text>          the program sets the text
// and says what the box shows afterwards (and the menu's items, for a menu step).
QString Step(QLineEdit* box, const QString& step)
{
    QString seen;
    if (step.startsWith(u"menu:")) {
        seen = UseMenu(box, step.mid(5).replace(u'_', u' ')) + QStringLiteral(" -> ");
    } else if (step.startsWith(u"clip:")) {
        const QString text = step.mid(5);
        QGuiApplication::clipboard()->setText(text == u"large" ? Large(u'8') : text);
    } else if (step.startsWith(u"set:")) {
        box->setText(step.mid(4));
    } else if (step.startsWith(u"drop:")) {
        const int at = step.section(u':', 1, 1).toInt();
        QString text = step.section(u':', 2);
        if (text == u"large")
            text = Large(u'9');
        // The middle of the points that the box takes for cursor position at,
        // found without moving its cursor.
        const int y = box->height() / 2;
        QList<int> xs;
        for (int x = 0; x < box->width(); ++x)
            if (box->cursorPositionAt(QPoint(x, y)) == at)
                xs << x;
        const QPoint point(xs.value(xs.size() / 2), y);
        QMimeData mime;
        mime.setText(text);
        QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        if (!drop.isAccepted())
            seen = QStringLiteral("drop refused -> ");
    } else if (step.startsWith(u"KP")) {
        const QString c = step.mid(2);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(QKeySequence(c)[0].key()), c, Qt::KeypadModifier);
    } else if (step.size() == 1 || (step.size() == 2 && step.at(0).isHighSurrogate())) {
        if (step.at(0).unicode() < 0x80)
            QTest::keyClick(box, step.at(0).toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, step, Qt::NoModifier);
    } else {
        const QKeySequence key = QKeySequence::fromString(step, QKeySequence::PortableText);
        if (key.isEmpty())
            qFatal("not a step: %s", qPrintable(step));
        QTest::keyClick(box, key[0].key(), key[0].keyboardModifiers());
    }
    return seen + StateOf(box);
}

// Runs a script on a box from a text with a selection (as setSelection takes
// it), and says what it showed after each step.
QStringList Run(QLineEdit* box, const QString& text, int anchor, int length, bool readOnly, const QString& script)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    box->setReadOnly(readOnly);
    box->setText(text);
    box->setSelection(anchor, length);
    box->setFocus(Qt::MouseFocusReason);
    QStringList seen;
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts))
        seen << step + QStringLiteral(": ") + Step(box, step);
    return seen;
}

// A form of three boxes, a button and a label that writes down each box's
// exit event and the button's click in the order they come.
class ExitForm : public TForm {
public:
    explicit ExitForm(int left)
    {
        setGeometry(left, 100, 300, 200);
        for (int i = 0; i < 3; ++i) {
            auto* box = new TEdit(this);
            box->setObjectName(QStringLiteral("box%1").arg(i));
            box->setGeometry(10, 10 + 40 * i, 100, 24);
            connect(box, &TEdit::Exit, this, [this, box] { events << box->objectName() + QStringLiteral(" exit"); });
            boxes.push_back(box);
        }
        button = new TButton(this);
        button->setGeometry(150, 10, 80, 24);
        connect(button, &TButton::clicked, this, [this] { events << QStringLiteral("click"); });
        label = new TLabel(this);
        label->setText(QStringLiteral("label"));
        label->setGeometry(150, 60, 80, 24);
        Loaded();
    }

    std::vector<TEdit*> boxes;
    TButton* button = nullptr;
    TLabel* label = nullptr;
    QStringList events;
};

// How many connections an object's signal has (QObject::receivers is
// protected: reached through a pointer to it taken in a derived class).
struct Receivers : QObject {
    static int Of(const QObject* sender, const char* signal) { return (sender->*(&Receivers::receivers))(signal); }
};

} // namespace

class TestEdit : public QObject {
    Q_OBJECT
private slots:
    // The same keys, menu items and drops in the same state give a box and a
    // stock QLineEdit without a length limit the same text, cursor, selection,
    // undo and redo after every step; the last column says what the stock
    // box ends with, so that a row cannot pass by both doing nothing.
    void editsAsAStockLineEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("ends");
        auto row = [](const char* name, const QString& text, int anchor, int length, const QString& script,
                      const QString& ends, bool readOnly = false) {
            QTest::newRow(name) << text << anchor << length << readOnly << script << ends;
        };
        // Typed runs, and where undo puts the cursor back.
        row("a run typed over the selection is one step, and undo selects the text again", "0", 0, 1,
            "1 2 3 Ctrl+Z", "0");
        row("typing after an undo replaces the selection it brought back", "0", 0, 1, "1 2 Ctrl+Z 5", "5");
        row("an edit after moving is a step of its own, undone where it was made", "", 0, 0,
            "1 2 3 Home Right 9 End Ctrl+Z", "123");
        row("several steps back, one per place edited", "", 0, 0, "1 2 Left 3 Left 4 Ctrl+Z Ctrl+Z Ctrl+Z", "");
        row("a run of Backspaces and what is typed after it are steps of their own", "", 0, 0,
            "1 2 3 Backspace Backspace 4 Ctrl+Z Ctrl+Z", "123");
        row("a run of Deletes is one step", "1234", 0, 0, "Del Del Ctrl+Z", "1234");
        // One key in a state, undone.
        row("typing in the middle", "1234", 2, 0, "5 Ctrl+Z", "1234");
        row("typing over a backward selection", "1234", 3, -2, "5 Ctrl+Z Ctrl+Shift+Z", "154");
        row("typing a minus at the end", "12", 2, 0, "-", "12-");
        row("Backspace in the middle", "1234", 2, 0, "Backspace Ctrl+Z", "1234");
        row("Backspace after the first character", "1234", 1, 0, "Backspace", "234");
        row("Backspace at the start", "1234", 0, 0, "Backspace Ctrl+Z", "1234");
        row("Delete at the end", "1234", 4, 0, "Del Ctrl+Z", "1234");
        row("Delete a selection from 0", "1234", 0, 3, "Del Ctrl+Z", "1234");
        row("Ctrl+V over a backward selection", "1234", 4, -3, "Ctrl+V Ctrl+Z", "1234");
        row("the keypad's digits type as the others do", "", 0, 0, "KP1 KP2 KP- Ctrl+Z KP3", "3");
        row("full-width digits typed, and taken back", "12", 1, 0, "２ ３ Ctrl+Z", "12");
        row("Backspace after a surrogate pair takes it whole", "1\U0001F600", 3, 0, "Backspace Ctrl+Z", "1\U0001F600");
        row("Backspace after a combining mark takes the mark alone", "e\u0301x", 2, 0, "Backspace", "ex");
        row("Delete before a combining mark takes the character with it", "e\u0301x", 0, 0, "Del", "x");
        // Redo.
        row("Ctrl+Shift+Z redoes what was undone", "", 0, 0, "1 2 Ctrl+Z Ctrl+Shift+Z", "12");
        row("undo and redo in turn, several steps", "", 0, 0,
            "1 Left 2 Ctrl+Z Ctrl+Z Ctrl+Shift+Z Ctrl+Shift+Z Ctrl+Z", "1");
        row("an edit after an undo ends the redo", "", 0, 0, "1 2 Ctrl+Z 3 Ctrl+Shift+Z", "3");
        row("text the program sets starts the history anew", "", 0, 0, "1 2 set:0 Ctrl+Z", "0");
        // Deleting, cutting and pasting by key.
        row("Backspace over a backward selection, undone with the selection", "1234", 3, -2,
            "Backspace Ctrl+Z", "1234");
        row("Ctrl+Backspace takes a word, and undo gives it back selected", "12 34", 5, 0,
            "Ctrl+Backspace Ctrl+Z", "12 34");
        row("Ctrl+Delete takes a word", "12 34", 0, 0, "Ctrl+Del Ctrl+Z Ctrl+Shift+Z", "34");
        row("Ctrl+X cuts the selection, Ctrl+Z brings it back", "1234", 1, 2, "Ctrl+X Ctrl+Z", "1234");
        row("Ctrl+X without a selection cuts nothing", "1234", 1, 0, "Ctrl+X", "1234");
        row("Shift+Delete cuts", "1234", 3, -3, "Shift+Del", "4");
        row("Ctrl+K cuts to the end", "1234", 1, 0, "Ctrl+K Ctrl+Z", "1234");
        row("a paste over the selection, undone, selects the text again", "0", 0, 1,
            "clip:45 Ctrl+V Ctrl+Z 7", "7");
        row("two pastes are two steps", "0", 0, 1, "clip:45 Ctrl+V Ctrl+V Ctrl+Z Ctrl+Z", "0");
        row("a paste between typed runs is a step of its own", "", 0, 0, "1 clip:45 Ctrl+V 2 Ctrl+Z Ctrl+Z", "1");
        row("Shift+Insert pastes the clipboard", "1234", 1, 0, "clip:9 Shift+Ins Ctrl+Z Ctrl+Shift+Z", "19234");
        row("Ctrl+A selects and edits nothing", "1234", 2, 0, "Ctrl+A", "1234");
        row("Ctrl+Z with nothing done", "1234", 2, 0, "Ctrl+Z Ctrl+Shift+Z", "1234");
        // The context menu: its items, their states, what they do.
        row("the menu's items with nothing to undo and nothing selected", "1234", 2, 0, "menu:", "1234");
        row("the menu's Undo and Redo", "", 0, 0, "1 2 menu:Undo menu:Redo menu:Undo", "");
        row("the menu's Cut and Paste", "1234", 3, -2, "menu:Cut menu:Paste menu:Undo", "14");
        row("the menu's Select All and Delete, undone", "1234", 1, 0, "menu:Select_All menu:Delete menu:Undo", "1234");
        row("the menu's Paste with an empty clipboard is off", "1234", 1, 0, "clip: menu:Paste", "1234");
        row("a read-only box copies and selects, and edits nothing", "1234", 1, 2,
            "menu:Copy 5 Backspace Ctrl+V Ctrl+Z menu:Select_All", "1234", true);
        // Text from elsewhere.
        row("a drop goes in where it is let go, over no selection", "1234", 0, 4, "drop:2:56 Ctrl+Z", "1234");
        row("typing after a drop", "1234", 0, 0, "drop:2:56 7 Ctrl+Z", "1234");
        // Large texts that arrive at once: the same text, cursor and selection
        // after each step, and one step each.
        row("a large paste over the selection, undone and redone", "0", 0, 1,
            "clip:large Ctrl+V Ctrl+Z Ctrl+Shift+Z", Large(u'8'));
        row("a large paste undone selects the text again", "0", 0, 1, "clip:large Ctrl+V Ctrl+Z 1", "1");
        row("typing after a large paste, undone step by step", "0", 0, 1,
            "clip:large Ctrl+V Home 1 2 Ctrl+Z Ctrl+Shift+Z Ctrl+Z Ctrl+Z", "0");
        row("a large paste over a backward selection, undone with the cursor at its start", "1234", 4, -3,
            "clip:large Ctrl+V Ctrl+Z Shift+Right", "1234");
        row("a small paste over a large selection", Large(u'6'), 0, TEdit::LargeEdit + 1,
            "clip:5 Ctrl+V Ctrl+Z Ctrl+Shift+Z", "5");
        row("a large paste by the menu, at the cursor", "12", 1, 0, "clip:large menu:Paste menu:Undo menu:Redo",
            "1" + Large(u'8') + "2");
        row("typing after a large paste, undone by the menu step by step", "0", 0, 1,
            "clip:large Ctrl+V 1 2 menu:Undo menu:Undo", "0");
        row("an edit after a large paste was undone ends its redo", "0", 0, 1,
            "clip:large Ctrl+V Ctrl+Z 5 Ctrl+Shift+Z", "5");
        row("a large drop", "1234", 0, 4, "drop:2:large Ctrl+Z Ctrl+Shift+Z", "12" + Large(u'9') + "34");
    }
    void editsAsAStockLineEdit()
    {
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, length);
        QFETCH(bool, readOnly);
        QFETCH(QString, script);
        QFETCH(QString, ends);
        QWidget window;
        auto* box = new TEdit(&window);
        auto* stock = new QLineEdit(&window);
        stock->setMaxLength(std::numeric_limits<int>::max());
        stock->move(0, 40);
        QVERIFY(ShowActive(&window));
        const QStringList ours = Run(box, text, anchor, length, readOnly, script);
        const QStringList theirs = Run(stock, text, anchor, length, readOnly, script);
        for (int i = 0; i < theirs.size(); ++i)
            QCOMPARE(ours.value(i), theirs[i]);
        QCOMPARE(stock->text(), ends);
    }

    // A large drop on a box without the focus leaves no caret behind, as a
    // stock QLineEdit's drop does not.
    void aLargeDropLooksAsAStockOne()
    {
        QWidget window;
        auto* box = new TEdit(&window);
        auto* stock = new QLineEdit(&window);
        stock->setMaxLength(std::numeric_limits<int>::max());
        stock->move(0, 40);
        auto* elsewhere = new QLineEdit(&window);
        elsewhere->move(0, 80);
        QVERIFY(ShowActive(&window));
        elsewhere->setFocus();
        QList<QImage> seen;
        for (QLineEdit* e : {static_cast<QLineEdit*>(box), stock}) {
            e->setText(QStringLiteral("12"));
            QMimeData mime;
            mime.setText(QString(TEdit::LargeEdit + 1, u'5'));
            const QPoint at(5, e->height() / 2);
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e, &move);
            QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e, &drop);
            QVERIFY(drop.isAccepted());
            QVERIFY(!e->hasFocus());
            e->setCursorPosition(0); // the same part of the text in view
            seen << e->grab().toImage();
        }
        QCOMPARE(box->text(), stock->text());
        QVERIFY(seen[0] == seen[1]);
    }

    // The box tells an input method that it takes none; everything else it
    // answers as QLineEdit.
    void theBoxTakesNoInputMethod()
    {
        QWidget window;
        auto* box = new TEdit(&window);
        QVERIFY(ShowActive(&window));
        box->setText(QStringLiteral("123"));
        box->setCursorPosition(2);
        box->setFocus();
        QCOMPARE(box->inputMethodQuery(Qt::ImEnabled), QVariant(false));
        QCOMPARE(box->inputMethodQuery(Qt::ImCursorPosition), QVariant(2));
        QCOMPARE(box->inputMethodQuery(Qt::ImSurroundingText), QVariant(QStringLiteral("123")));
    }

    // Where the box differs from QLineEdit by design: a large paste starts the
    // history anew, so what came before it is no longer undone; and undoing it
    // drops what could be redone above it.
    void aLargeEditStartsTheHistoryAnew()
    {
        QWidget window;
        auto* box = new TEdit(&window);
        QVERIFY(ShowActive(&window));
        box->setFocus(Qt::MouseFocusReason);
        Type(QStringLiteral("12"));
        Press(Qt::Key_Left);
        Type(QStringLiteral("3"));
        QGuiApplication::clipboard()->setText(Large());
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), "13" + Large() + "2");
        QVERIFY(!box->isUndoAvailable()); // nothing of it in QLineEdit's history
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("132"));
        QCOMPARE(box->cursorPosition(), 2);
        QVERIFY(!box->CanUndo());
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("132"));
        // The one large step redoes, and typing on it is QLineEdit's again.
        Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box->text(), "13" + Large() + "2");
        Type(QStringLiteral("45"));
        QVERIFY(box->isUndoAvailable());
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), "13" + Large() + "2");
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("132"));
        Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box->text(), "13" + Large() + "2");
        QCOMPARE(box->cursorPosition(), 2 + Large().size());
        QVERIFY(!box->CanRedo()); // the 45 is gone
        // The program's text ends it too, also right after it.
        box->SetText("0");
        QVERIFY(!box->CanUndo());
        Press(Qt::Key_V, Qt::ControlModifier);
        box->SetText("0");
        QVERIFY(!box->CanUndo());
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("0"));
        // Read-only, it undoes nothing.
        box->selectAll();
        Press(Qt::Key_V, Qt::ControlModifier);
        box->setReadOnly(true);
        QVERIFY(!box->CanUndo());
        box->Undo();
        QCOMPARE(box->text().size(), Large().size());
        box->setReadOnly(false);
        box->Undo();
        QCOMPARE(box->text(), QStringLiteral("0"));
        box->setReadOnly(true);
        QVERIFY(!box->CanRedo());
        box->Redo();
        QCOMPARE(box->text(), QStringLiteral("0"));
    }

    // Exactly at the limit a paste or a drop is still QLineEdit's own; one
    // character more, counted with the selection a paste replaces, is the
    // box's. Shift+Insert pastes the clipboard as Ctrl+V does.
    void theLimitCountsWhatIsInsertedAndRemoved_data()
    {
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("how"); // a key, or drop
        const int limit = TEdit::LargeEdit;
        QTest::newRow("at the limit") << limit << 0 << false << "Ctrl+V";
        QTest::newRow("one past it") << limit + 1 << 0 << true << "Ctrl+V";
        QTest::newRow("at the limit with the selection") << limit - 3 << 3 << false << "Ctrl+V";
        QTest::newRow("past it by the selection") << limit - 3 << 4 << true << "Ctrl+V";
        QTest::newRow("at the limit, Shift+Insert") << limit << 0 << false << "Shift+Ins";
        QTest::newRow("one past it, Shift+Insert") << limit + 1 << 0 << true << "Shift+Ins";
        QTest::newRow("a drop at the limit") << limit << 0 << false << "drop";
        QTest::newRow("a drop one past it") << limit + 1 << 0 << true << "drop";
    }
    void theLimitCountsWhatIsInsertedAndRemoved()
    {
        QFETCH(int, inserted);
        QFETCH(int, selected);
        QFETCH(bool, own);
        QFETCH(QString, how);
        QWidget window;
        auto* box = new TEdit(&window);
        QVERIFY(ShowActive(&window));
        box->setText(QString(selected, u'1'));
        box->selectAll();
        box->setFocus(Qt::MouseFocusReason);
        QGuiApplication::clipboard()->setText(QString(inserted, u'2'));
        Step(box, how == u"drop" ? QStringLiteral("drop:0:") + QString(inserted, u'2') : how);
        QCOMPARE(box->text(), QString(inserted, u'2'));
        // QLineEdit's own paste or drop is in its history; the box's is not.
        QCOMPARE(box->isUndoAvailable(), !own);
        QVERIFY(box->CanUndo());
    }

    // Nothing but the size decides: a drop of a large text on a read-only box
    // is refused as QLineEdit refuses it.
    void aReadOnlyBoxTakesNoLargeText()
    {
        QWidget window;
        auto* box = new TEdit(&window);
        QVERIFY(ShowActive(&window));
        box->setText(QStringLiteral("12"));
        box->setReadOnly(true);
        box->setFocus(Qt::MouseFocusReason);
        QGuiApplication::clipboard()->setText(Large());
        Press(Qt::Key_V, Qt::ControlModifier);
        box->Paste();
        QCOMPARE(box->text(), QStringLiteral("12"));
        QMimeData mime;
        mime.setText(Large());
        QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(box->text(), QStringLiteral("12"));
    }

    // textChanged, then textEdited, for each large step; and the program's
    // text is no edit of the user's.
    void aLargeStepSignalsAnEdit()
    {
        QWidget window;
        auto* box = new TEdit(&window);
        QVERIFY(ShowActive(&window));
        box->setFocus(Qt::MouseFocusReason);
        QStringList signals_;
        connect(box, &QLineEdit::textChanged, [&](const QString& t) { signals_ << "changed " + QString::number(t.size()); });
        connect(box, &QLineEdit::textEdited, [&](const QString& t) { signals_ << "edited " + QString::number(t.size()); });
        QGuiApplication::clipboard()->setText(Large());
        Press(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(box->isModified());
        Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!box->isModified());
        box->SetText("5");
        const QString n = QString::number(Large().size());
        QCOMPARE(signals_, QStringList({"changed " + n, "edited " + n, "changed 0", "edited 0", "changed 1"}));
    }

    // Its own CTest test, test_edit_memory: it lays out megabytes of text, for
    // half a minute.
    void pastesCostWhatTheirTextCosts()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer holds freed memory in quarantine");
#endif
        if (!qEnvironmentVariableIsSet("MIXCALC_TEST_MEMORY"))
            QSKIP("measured in test_edit_memory");
        QWidget window;
        if (window.logicalDpiY() != 120 || window.devicePixelRatioF() != 1)
            QSKIP("memory does not depend on the screen: measured once, at the design resolution");
        auto* box = new TEdit(&window);
        auto* stock = new QLineEdit(&window);
        stock->setMaxLength(std::numeric_limits<int>::max());
        QVERIFY(ShowActive(&window));
        auto paste = [&](QLineEdit* into, const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            into->setFocus(Qt::MouseFocusReason);
            into->selectAll();
            Press(Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QCOMPARE(into->text().size(), text.size());
        };
        auto kib = [](qint64 bytes) { return QStringLiteral("%1 KiB").arg(bytes / 1024); };
        const qint64 idle = ResidentBytes();
        QVERIFY(idle > 0);
        // A box that holds 100 KB holds its layout too: the pastes are measured
        // from one of a third text, so that what they keep shows, not what one
        // text costs.
        STOP_AT_FAILURE(paste(box, QString(100000, u'6')));
        const qint64 holding = ResidentBytes();
        const QString texts[] = {QString(100000, u'7'), QString(100000, u'8')};
        for (int i = 0; i < 100; ++i)
            STOP_AT_FAILURE(paste(box, texts[i % 2]));
        const qint64 grown = ResidentBytes() - holding;
        qInfo().noquote() << "100 pastes of 100 KB grew the process by" << kib(grown);
        QVERIFY2(grown < 5 * 1024 * 1024, qPrintable("100 pastes of 100 KB grew by " + kib(grown)));
        // The last paste can still be undone, and redone.
        Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(box->text() == texts[0]);
        Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(box->text() == texts[1]);
        // One large paste costs what the same length of text costs when the
        // program sets it (mostly QLineEdit's layout of every character), and a
        // few copies of the text (the clipboard's, the new text, slack): not a
        // record per character on top, as a stock QLineEdit keeps. The stock box
        // is measured last, so that what the box's paste left free can only
        // make the stock one look cheaper. Each is what the process keeps: Qt
        // lays the text out through buffers as large as the text that it frees
        // again, and whether glibc keeps those resident depends on the
        // allocations before (with Qt 6.8 they left 40 MB more after the paste
        // than after the set, all of it free in the heap).
        const auto kept = [] {
            ReturnFreedMemory();
            return ResidentBytes();
        };
        const qint64 large = 4 * 1024 * 1024;
        const qint64 copy = large * qint64(sizeof(QChar));
        box->setText(QStringLiteral("1"));
        const qint64 beforeSet = kept();
        box->setText(QString(large, u'9'));
        const qint64 set = kept() - beforeSet;
        box->setText(QStringLiteral("1"));
        const qint64 beforePaste = kept();
        STOP_AT_FAILURE(paste(box, QString(large, u'8')));
        const qint64 pasted = kept() - beforePaste;
        QVERIFY2(pasted < set + 4 * copy,
                 qPrintable("a 4 MB paste took " + kib(pasted) + ", set by the program " + kib(set)));
        const qint64 beforeStock = kept();
        STOP_AT_FAILURE(paste(stock, QString(large, u'7')));
        const qint64 pastedStock = kept() - beforeStock;
        qInfo().noquote() << "a 4 MB paste:" << kib(pasted) << "in the box," << kib(pastedStock)
                          << "in a stock QLineEdit;" << kib(set) << "set by the program";
        QVERIFY2(pasted < pastedStock,
                 qPrintable("a 4 MB paste took " + kib(pasted) + ", in a stock QLineEdit " + kib(pastedStock)));
    }

    // The exit event, in a form beside another one: it fires once, for the
    // box the focus leaves, when the focus goes to another control of the
    // same form, before the click of a button pressed; never for the window
    // losing the activation, an error box over it, or a click on what takes
    // no focus.
    void exitComesWhenTheFocusLeavesForAnotherControlOfTheForm_data()
    {
        QTest::addColumn<int>("start"); // the box with the focus
        QTest::addColumn<QString>("move");
        QTest::addColumn<QStringList>("events");
        const QStringList none;
        QTest::newRow("Tab to the next box") << 0 << "Tab" << QStringList{"box0 exit"};
        QTest::newRow("Tab from the middle box") << 1 << "Tab" << QStringList{"box1 exit"};
        QTest::newRow("Tab from the last box to the button") << 2 << "Tab" << QStringList{"box2 exit"};
        QTest::newRow("Shift+Tab back") << 1 << "Backtab" << QStringList{"box1 exit"};
        QTest::newRow("a click into another box") << 0 << "click box2" << QStringList{"box0 exit"};
        QTest::newRow("a click on the button: the exit before the click")
            << 1 << "click button" << QStringList{"box1 exit", "click"};
        QTest::newRow("the other form becomes active") << 0 << "other form" << none;
        QTest::newRow("an error box over the form") << 0 << "error box" << none;
        QTest::newRow("a click on a label") << 0 << "click label" << none;
        QTest::newRow("a click on the bare form") << 0 << "click form" << none;
    }
    void exitComesWhenTheFocusLeavesForAnotherControlOfTheForm()
    {
        QFETCH(int, start);
        QFETCH(QString, move);
        QFETCH(QStringList, events);
        ExitForm other(450);
        ExitForm form(100);
        QVERIFY(ShowActive(&other));
        QVERIFY(ShowActive(&form));
        form.boxes[start]->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), form.boxes[start]);
        form.events.clear();
        other.events.clear();
        if (move == u"Tab") {
            Press(Qt::Key_Tab);
        } else if (move == u"Backtab") {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (move == u"click box2") {
            QTest::mouseClick(form.boxes[2], Qt::LeftButton);
        } else if (move == u"click button") {
            QTest::mouseClick(form.button, Qt::LeftButton);
        } else if (move == u"other form") {
            QVERIFY(ShowActive(&other));
            QVERIFY(ShowActive(&form));
        } else if (move == u"error box") {
            QCOMPARE(int(WithModalBoxes([] { ReportError(EConvertError("x")); }).size()), 1);
            QTRY_COMPARE(QApplication::activeWindow(), &form);
        } else if (move == u"click label") {
            QTest::mouseClick(form.label, Qt::LeftButton);
        } else {
            QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(280, 180));
        }
        QCOMPARE(form.events, events);
        QCOMPARE(other.events, QStringList());
    }

    // The form watches the focus for all its boxes at once: one connection
    // each, however many boxes it has.
    void aFormWatchesTheFocusOnceForAllItsBoxes()
    {
        const char* const signal = SIGNAL(focusChanged(QWidget*, QWidget*));
        const int before = Receivers::Of(qApp, signal);
        {
            ExitForm form(100);
            QCOMPARE(int(form.boxes.size()), 3);
            QCOMPARE(Receivers::Of(qApp, signal), before + 1);
            ExitForm other(450);
            QCOMPARE(Receivers::Of(qApp, signal), before + 2);
        }
        QCOMPARE(Receivers::Of(qApp, signal), before);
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

FORM_TEST_MAIN(TestEdit)
#include "test_edit.moc"
