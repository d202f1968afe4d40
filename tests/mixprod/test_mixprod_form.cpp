// SPDX-License-Identifier: MIT
// The mixprod window, driven with the keyboard and the mouse as a user drives it:
// what it alone does. What both windows promise alike is the contract test's.
#include "Application.h"
#include "FormTest.h"
#include "Fmain.h"
#include "TEdit.h"
#include "TRadioGroup.h"

#include <QAccessible>
#include <QClipboard>
#include <QRadioButton>

#include <memory>
#include <vector>

namespace {

// The order is the window's tab order. Enter types texts[i] into whichever box the focus has
// reached, and the six-string rows of the data tables follow the same order, so a change here or
// in the window's tab order puts texts into the wrong boxes.
const QStringList Operands{"edtIntF", "edtBunsiF", "edtBunboF", "edtIntB", "edtBunsiB", "edtBunboB"};
const QStringList Answers{"edtIntA", "edtBunsiA", "edtBunboA"};

// Lets a data row reach the operator by either input path: Enter presses an arrow key for
// ByKeyboard and clicks the radio button itself for ByMouse.
enum class Choose { ByKeyboard, ByMouse };

} // namespace

// Makes Choose known to Qt's meta-type system, through which Qt Test handles the type of a data
// column. The macro specialises a Qt template, so it has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Choose)

class TestMixprodForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    template <class T = QWidget>
    T* Control(const QString& name) const
    {
        return Find<T>(form.get(), name);
    }
    TRadioGroup* Operator() const { return Control<TRadioGroup>("rgAct"); }

    // Types the six boxes in tab order, then picks the operator (0 ×, 1 ÷).
    void Enter(const QStringList& texts, int op, Choose how = Choose::ByKeyboard)
    {
        // Focus given for the Tab reason selects a line edit's text, so typing replaces what the
        // box held. That is why a test may call Enter twice, as reportsErrors does.
        Control(Operands[0])->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < Operands.size(); ++i) {
            Type(texts[i]);
            Press(Qt::Key_Tab);
        }
        // The sixth Tab must have left edtBunboB for the operator group, or the arrow key below
        // would go to another control. A failing QCOMPARE returns from Enter only: the test is
        // marked failed, but its caller runs on.
        QCOMPARE(FocusedName(), QStringLiteral("rgAct"));
        if (how == Choose::ByKeyboard)
            Press(op == 1 ? Qt::Key_Down : Qt::Key_Up);
        else
            QTest::mouseClick(Operator()->Button(op), Qt::LeftButton);
        // Holds the arrow key to its result whatever was selected before: Up has to end on index 0
        // even when 0 was already chosen.
        QCOMPARE(Operator()->ItemIndex(), op);
    }
    void Click(const char* button) { QTest::mouseClick(Control(button), Qt::LeftButton); }

private slots:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so no row
    // sees boxes or an operator left by another.
    void init()
    {
        form = std::make_unique<TForm1>();
        QVERIFY(ShowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void calculates_data()
    {
        QTest::addColumn<QStringList>("texts"); // IntF BunsiF BunboF IntB BunsiB BunboB
        QTest::addColumn<int>("op");
        QTest::addColumn<Choose>("how");
        QTest::addColumn<QStringList>("shown");
        const auto K = Choose::ByKeyboard;
        const auto M = Choose::ByMouse;
        QTest::newRow("0 × 0 fills all three boxes") << QStringList{"0", "0", "0", "0", "0", "0"} << 0 << K
                                                     << QStringList{"0", "0", "0"};
        // 3/2 × 7/3 = 21/6, which is 3 3/6 and reduces to 3 1/2.
        QTest::newRow("1 1/2 × 2 1/3 = 3 1/2") << QStringList{"1", "1", "2", "2", "1", "3"} << 0 << M
                                               << QStringList{"3", "1", "2"};
        // 3/2 × 0/5 = 0/10. The zero numerator still reduces, leaving 0/1, unlike the row above,
        // where no operand has a denominator and the answer shows 0/0.
        QTest::newRow("1 1/2 × 0 0/5 = 0 0/1") << QStringList{"1", "1", "2", "0", "0", "5"} << 0 << K
                                               << QStringList{"0", "0", "1"};
        // The numerator 1 over the denominator 0 is ignored, so the product is 2 × 3.
        QTest::newRow("a zero denominator makes a plain number: 2 1/0 × 3 = 6")
            << QStringList{"2", "1", "0", "3", "0", "0"} << 0 << M << QStringList{"6", "0", "0"};
        QTest::newRow("1/2 ÷ 1/3 = 1 1/2") << QStringList{"0", "1", "2", "0", "1", "3"} << 1 << K
                                           << QStringList{"1", "1", "2"};
        QTest::newRow("6 ÷ 4 = 1 1/2") << QStringList{"6", "0", "0", "4", "0", "0"} << 1 << M
                                       << QStringList{"1", "1", "2"};
        // 7 divided by -2 is -3 with remainder 1, and the remainder stays over the divisor: -3 +
        // 1/-2 = -3.5. The minus is not moved up to the numerator.
        QTest::newRow("7 ÷ -2 = -3 1/-2: the sign may sit in the denominator")
            << QStringList{"7", "0", "0", "-2", "0", "0"} << 1 << K << QStringList{"-3", "1", "-2"};
        QTest::newRow("-1 × 1/-3 = 1/3") << QStringList{"-1", "0", "0", "0", "1", "-3"} << 0 << K
                                         << QStringList{"0", "1", "3"};
        // "$10" is hexadecimal for 16, hence 32. The leading blank in " 0" is accepted as well.
        QTest::newRow("hex and blanks convert: $10 × 2 = 32") << QStringList{"$10", " 0", "0", "2", "0", "0"} << 0
                                                              << M << QStringList{"32", "0", "0"};
    }
    void calculates()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, op);
        QFETCH(Choose, how);
        QFETCH(QStringList, shown);
        // Must exist before the click to hear it. A successful calculation in this window is
        // silent, so the list has to stay empty.
        BeepRecorder beeper;
        Enter(texts, op, how);
        Click("Button1");
        QCOMPARE(Texts(form.get(), Answers), shown);
        QVERIFY(beeper.beeps.empty());
        // Calculating reads the operand boxes without rewriting them: "$10" and " 0" must still
        // stand there as typed, not as converted numbers.
        QCOMPARE(Texts(form.get(), Operands), texts);
    }

    // The spoken form puts the denominator before the numerator: 3 1/2 is said as 3 と 2 分の 1. A
    // minus in the denominator is spoken there too.
    void saysTheAnswer_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("said");
        QTest::newRow("1 1/2 × 2 1/3") << QStringList{"1", "1", "2", "2", "1", "3"} << 0 << "答え 3 と 2 分の 1";
        QTest::newRow("7 ÷ -2") << QStringList{"7", "0", "0", "-2", "0", "0"} << 1 << "答え -3 と -2 分の 1";
    }
    void saysTheAnswer()
    {
        // Once a press, for a screen reader, as the answer boxes show it; the
        // cleared answer too.
        QFETCH(QStringList, texts);
        QFETCH(int, op);
        QFETCH(QString, said);
        // Recording starts before Enter, so comparing with a one-item list also shows that typing
        // the operands and choosing the operator announced nothing.
        AnnounceRecorder heard;
        Enter(texts, op);
        Click("Button1");
        QCOMPARE(heard.said, QStringList{said});
        Click("Button2");
        QCOMPARE(heard.said, QStringList({said, "答え 0"}));
    }

    void clearResetsEveryBoxAndKeepsTheOperator()
    {
        // 1 1/2 ÷ 2 1/3 = 3/2 × 3/7 = 9/14, so no answer box holds "0" in its fraction part before
        // the clear.
        Enter({"1", "1", "2", "2", "1", "3"}, 1);
        Click("Button1");
        QCOMPARE(Texts(form.get(), Answers), QStringList({"0", "9", "14"}));
        Click("Button2");
        QCOMPARE(Texts(form.get(), Operands + Answers), QStringList(9, "0"));
        QCOMPARE(Operator()->ItemIndex(), 1);
        // 0 ÷ 0 now: the answer boxes are emptied before the division fails.
        const auto seen = WithModalBoxes([&] { Click("Button1"); });
        // The count is compared first because a failure returns here, before seen[0] could index
        // an empty list. The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(int(seen.size()), 1);
        QCOMPARE(seen[0].text, QStringLiteral("0 による除算."));
        QCOMPARE(Texts(form.get(), Answers), QStringList(3, ""));
    }

    void reportsErrors_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an integer") << QStringList{"0", "1.5", "0", "0", "0", "0"} << 0
                                        << "'1.5' は整数ではありません.";
        // Two boxes are bad on purpose. The message names the text that was converted first, so
        // 'x' instead of 'y' pins the reading order.
        QTest::newRow("the first denominator is read before the second whole part")
            << QStringList{"0", "0", "x", "y", "0", "0"} << 0 << "'x' は整数ではありません.";
        QTest::newRow("3 ÷ 0") << QStringList{"3", "0", "0", "0", "0", "0"} << 1 << "0 による除算.";
        QTest::newRow("-1 ÷ 0 fails too") << QStringList{"-1", "0", "0", "0", "0", "0"} << 1 << "0 による除算.";
        // -1 2/2 means -1 + 2/2 = 0, so the divisor is zero although none of its three boxes is.
        QTest::newRow("1 1/2 ÷ -1 2/2, a divisor of value 0") << QStringList{"1", "1", "2", "-1", "2", "2"} << 1
                                                              << "0 による除算.";
        // The denominators multiply to 65536 × 65536 = 4294967296, above the 32-bit maximum of
        // 2147483647.
        QTest::newRow("1/65536 × 1/65536 does not fit") << QStringList{"0", "1", "65536", "0", "1", "65536"} << 0
                                                        << "整数のｵｰﾊﾞｰﾌﾛｰ.";
        // The quotient would be 2147483648, one more than a signed 32-bit integer holds.
        QTest::newRow("-2147483648 ÷ -1 does not fit") << QStringList{"-2147483648", "0", "0", "-1", "0", "0"} << 1
                                                       << "整数のｵｰﾊﾞｰﾌﾛｰ.";
    }
    void reportsErrors()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, op);
        QFETCH(QString, message);
        // Fills the answer boxes with a good result first; otherwise the later check for empty
        // boxes could not tell emptied from never filled.
        Enter({"1", "1", "2", "2", "1", "3"}, 0);
        Click("Button1");
        QCOMPARE(Texts(form.get(), Answers), QStringList({"3", "1", "2"}));

        Enter(texts, op);
        // The focus is put on the button before the error, so the last check can show that it is
        // back there once the box has closed.
        Control("Button1")->setFocus(Qt::TabFocusReason);
        const auto seen = WithModalBoxes([&] { Click("Button1"); });
        CHECK_ERROR_BOX(seen, message);
        QCOMPARE(Texts(form.get(), Answers), QStringList(3, ""));
        QCOMPARE(Texts(form.get(), Operands), texts);
        QCOMPARE(Operator()->ItemIndex(), op);
        // Activation returns through the window system some time after the modal box closes, so
        // this polls instead of comparing once. The focus is checked only after that.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(FocusedName(), QStringLiteral("Button1"));
    }

    // The whole tree is compared in order, with indentation for nesting, so adding, moving or
    // renaming a control means changing this list.
    void accessibleNamesAndRoles()
    {
        // What a screen reader is told of each control: the boxes say which
        // number and which part they hold, the operators are read as words, the
        // English buttons also say in Japanese what they do.
        QCOMPARE(AccessibleTree(form.get()), QStringList({
            "Form1 Window Vantrel For かけ算・わり算",
            "  Shape1 Graphic 1つ目の数の分数線",
            "  Shape2 Graphic 2つ目の数の分数線",
            "  Label1 StaticText イコール",
            "  Shape3 Graphic 答えの分数線",
            "  Label2 StaticText 帯分数電卓 (C) Q. Vantrel",
            "  edtIntF EditableText 1つ目の数の整数部",
            "  edtBunsiF EditableText 1つ目の数の分子",
            "  edtBunboF EditableText 1つ目の数の分母",
            "  edtIntB EditableText 2つ目の数の整数部",
            "  edtBunsiB EditableText 2つ目の数の分子",
            "  edtBunboB EditableText 2つ目の数の分母",
            "  rgAct Grouping 演算子",
            "    rgAct[0] RadioButton かける",
            "    rgAct[1] RadioButton わる",
            "  Button1 Button Calculate（計算）",
            "  edtIntA EditableText 答えの整数部",
            "  edtBunsiA EditableText 答えの分子",
            "  edtBunboA EditableText 答えの分母",
            "  BitBtn1 Button 閉じる",
            "  Button2 Button Clear（すべて 0 に戻す）",
        }));
        // The buttons go on showing the symbols; only the accessible names are words.
        QCOMPARE(Operator()->Button(0)->text(), QStringLiteral("×"));
        QCOMPARE(Operator()->Button(1)->text(), QStringLiteral("÷"));
        // The chosen operator is reported as checked, under its word.
        Enter(QStringList(6, "0"), 1);
        QAccessibleInterface* divide = QAccessible::queryAccessibleInterface(Operator()->Button(1));
        QVERIFY(divide->state().checked);
        QCOMPARE(divide->text(QAccessible::Name), QStringLiteral("わる"));
    }

    void longPasteArrivesWholeAndGetsTheLongTextMessage()
    {
        // Into the box that is converted last, so every box before it is passed.
        QString text;
        // The digits run 0, 3, 6, 9, 2, 5, 8, 1, 4, 7 and repeat, so a dropped or shifted piece
        // shows up in the comparison. The length is well past QLineEdit's default limit of 32767.
        for (int i = 0; i < 100000; ++i)
            text += QChar(u'0' + (i * 3) % 10);
        QGuiApplication::clipboard()->setText(text);
        auto* box = Control<TEdit>("edtBunboB");
        box->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text().size(), text.size());
        // QVERIFY on a plain comparison keeps a failure from printing texts of 100000 characters,
        // as QCOMPARE would try to do.
        QVERIFY(box->text() == text);
        const auto seen = WithModalBoxes([&] { Click("Button1"); });
        CheckErrorBox(seen, QStringLiteral("結果が 4096 文字以上あります."));
        QVERIFY(box->text() == text);
        QCOMPARE(Texts(form.get(), Answers), QStringList(3, ""));
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
FORM_TEST_MAIN(TestMixprodForm)
#include "test_mixprod_form.moc"
