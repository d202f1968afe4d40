// SPDX-License-Identifier: MIT
// The mixsum window, driven with the keyboard and the mouse as a user drives it:
// what it alone does. What both windows promise alike is the contract test's.
#include "Application.h"
#include "ErrorBox.h"
#include "ErrorReport.h"
#include "Exceptions.h"
#include "FormTest.h"
#include "Fmain.h"
#include "TButton.h"
#include "TEdit.h"
#include "TRadioGroup.h"

#include <QAccessible>
#include <QClipboard>
#include <QRadioButton>

#include <memory>
#include <vector>

namespace {

struct Operands {
    QString intF, bunsiF, bunboF;
    int op; // 0 = ＋, 1 = －
    QString intB, bunsiB, bunboB;
};

} // namespace

Q_DECLARE_METATYPE(Operands)

class TestMixsumForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    template <class T = QWidget>
    T* Control(const char* name) const
    {
        return Find<T>(form.get(), QLatin1String(name));
    }
    TEdit* Edit(const char* name) const { return Control<TEdit>(name); }
    QStringList Answer() const { return Texts(form.get(), {"edtIntA", "edtBunsiA", "edtBunboA"}); }

    // Types the operands box by box in tab order, picks the operator with the
    // arrow keys, and clicks 計算！ with the mouse.
    void Enter(const Operands& o)
    {
        Edit("edtIntF")->setFocus(Qt::TabFocusReason);
        Type(o.intF);
        Press(Qt::Key_Tab);
        Type(o.bunsiF);
        Press(Qt::Key_Tab);
        Type(o.bunboF);
        Press(Qt::Key_Tab);
        Press(o.op == 1 ? Qt::Key_Down : Qt::Key_Up);
        Press(Qt::Key_Tab);
        Type(o.intB);
        Press(Qt::Key_Tab);
        Type(o.bunsiB);
        Press(Qt::Key_Tab);
        Type(o.bunboB);
    }
    void ClickCalculate() { QTest::mouseClick(Control("Button1"), Qt::LeftButton); }

private slots:
    void init()
    {
        form = std::make_unique<TForm1>();
        QVERIFY(ShowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void equalsSignHasAFontOfItsOwn()
    {
        // 18 points bold at the design's 120 dpi: 30 pixels at 15-pixel text,
        // and with the text elsewhere, 24 pixels at 12 (x 0.8), 36 at 18 (x 1.2).
        auto* equals = Control<QLabel>("Label1");
        QVERIFY(equals->font().bold());
        const int m = form->MeasuredTextHeight();
        QVERIFY2(m == 12 || m == 15 || m == 18, qPrintable(QString::number(m)));
        QCOMPARE(equals->font().pixelSize(), m == 12 ? 24 : m == 15 ? 30 : 36);
    }

    void guardTurnsBareZeroIntoOne_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<QString>("after");
        QTest::newRow("first denominator 0, left by Tab") << "edtBunboF" << "0" << false << "1";
        QTest::newRow("second denominator 0, left by Tab") << "edtBunboB" << "0" << false << "1";
        QTest::newRow("first denominator 0, left by pressing 計算！") << "edtBunboF" << "0" << true << "1";
        QTest::newRow("second denominator 0, left by pressing 計算！") << "edtBunboB" << "0" << true << "1";
        QTest::newRow("00 stays") << "edtBunboB" << "00" << false << "00";
        QTest::newRow("-0 stays") << "edtBunboF" << "-0" << false << "-0";
        QTest::newRow("+0 stays") << "edtBunboF" << "+0" << true << "+0";
        QTest::newRow("blank then 0 stays") << "edtBunboB" << " 0" << false << " 0";
        QTest::newRow("a numerator 0 is no denominator") << "edtBunsiF" << "0" << false << "0";
    }
    void guardTurnsBareZeroIntoOne()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, byMouse);
        QFETCH(QString, after);
        TypeInto(Edit(box.toLatin1().constData()), typed);
        // The denominators start at "1": the typed text must be there first.
        QCOMPARE(Edit(box.toLatin1().constData())->text(), typed);
        if (byMouse) {
            ClickCalculate();
        } else {
            Press(Qt::Key_Tab);
        }
        QCOMPARE(Edit(box.toLatin1().constData())->text(), after);
    }

    void guardWaitsWhileTheFocusIsAway()
    {
        TypeInto(Edit("edtBunboF"), "0");
        // Another program becomes active: the focus leaves the window, not the box.
        QWidget other;
        QVERIFY(ShowActive(&other));
        QCOMPARE(Edit("edtBunboF")->text(), QStringLiteral("0"));
        QVERIFY(ShowActive(form.get()));
        QCOMPARE(FocusedName(), QStringLiteral("edtBunboF"));
        // An error box over the window does not leave the box either.
        WithModalBoxes([] { ReportError(EConvertError("x")); });
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(FocusedName(), QStringLiteral("edtBunboF"));
        QCOMPARE(Edit("edtBunboF")->text(), QStringLiteral("0"));
        // A click on a label or the bare form takes no focus.
        QTest::mouseClick(Control("Label2"), Qt::LeftButton);
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(5, 180));
        QCOMPARE(Edit("edtBunboF")->text(), QStringLiteral("0"));
        // A click into another box does.
        QTest::mouseClick(Edit("edtIntB"), Qt::LeftButton);
        QCOMPARE(Edit("edtBunboF")->text(), QStringLiteral("1"));
        // The mouse only places the caret.
        QVERIFY(!Edit("edtIntB")->hasSelectedText());
    }

    void calculates_data()
    {
        QTest::addColumn<Operands>("o");
        QTest::addColumn<QStringList>("shown");
        // Positive answers show the whole part when positive, the fraction when its
        // numerator is.
        QTest::newRow("1 2/3 + 1/4 = 1 11/12") << Operands{"1", "2", "3", 0, "0", "1", "4"} << QStringList{"1", "11", "12"};
        QTest::newRow("1/2 + 1/2 = 1, no fraction") << Operands{"0", "1", "2", 0, "0", "1", "2"} << QStringList{"1", "", ""};
        QTest::newRow("0 + 0 shows nothing") << Operands{"0", "0", "1", 0, "0", "0", "1"} << QStringList{"", "", ""};
        QTest::newRow("1/6 + 1/4 = 5/12, no whole part") << Operands{"0", "1", "6", 0, "0", "1", "4"} << QStringList{"", "5", "12"};
        QTest::newRow("3 1/4 - 1 1/2 = 1 3/4") << Operands{"3", "1", "4", 1, "1", "1", "2"} << QStringList{"1", "3", "4"};
        QTest::newRow("2 1/3 - 1 2/3 = 2/3") << Operands{"2", "1", "3", 1, "1", "2", "3"} << QStringList{"", "2", "3"};
        QTest::newRow("1 1/00 + 1 1/3 = 2 1/3: no fraction behind a zero denominator")
            << Operands{"1", "1", "00", 0, "1", "1", "3"} << QStringList{"2", "1", "3"};
        QTest::newRow("blanks before digits, hex and signs convert") << Operands{"  1", "$2", "+3", 0, "-0", "1", "$4"}
                                                                     << QStringList{"1", "11", "12"};
        // Negative answers show their value, both parts carrying the sign.
        QTest::newRow("1 1/3 - 1 1/2 = -1/6") << Operands{"1", "1", "3", 1, "1", "1", "2"} << QStringList{"", "-1", "6"};
        QTest::newRow("1 - 2 = -1") << Operands{"1", "0", "1", 1, "2", "0", "1"} << QStringList{"-1", "", ""};
        QTest::newRow("1 - 2 1/2 = -1 1/2") << Operands{"1", "0", "1", 1, "2", "1", "2"} << QStringList{"-1", "-1", "2"};
        QTest::newRow("a negative whole part with its fraction: -3 + 1/4 = -2 3/4")
            << Operands{"-3", "0", "1", 0, "0", "1", "4"} << QStringList{"-2", "-3", "4"};
        QTest::newRow("a negative denominator: 1/-2 + 1/4 = -1/4") << Operands{"0", "1", "-2", 0, "0", "1", "4"}
                                                                   << QStringList{"", "-1", "4"};
    }
    void calculates()
    {
        QFETCH(Operands, o);
        QFETCH(QStringList, shown);
        BeepRecorder beeper;
        Enter(o);
        ClickCalculate();
        QCOMPARE(Answer(), shown);
        QCOMPARE(beeper.beeps, std::vector<unsigned>{0});
        QCOMPARE(Control<TRadioGroup>("OpGroup")->ItemIndex(), o.op);
    }

    void saysTheAnswer_data()
    {
        QTest::addColumn<Operands>("o");
        QTest::addColumn<QString>("said");
        QTest::newRow("1 2/3 + 1/4") << Operands{"1", "2", "3", 0, "0", "1", "4"} << "答え 1 と 12 分の 11";
        QTest::newRow("1 - 2 1/2") << Operands{"1", "0", "1", 1, "2", "1", "2"} << "答え -1 と 2 分の -1";
        QTest::newRow("0 + 0, nothing shown") << Operands{"0", "0", "1", 0, "0", "0", "1"} << "答え 0";
    }
    void saysTheAnswer()
    {
        // Once a press, for a screen reader, as the answer boxes show it.
        QFETCH(Operands, o);
        QFETCH(QString, said);
        AnnounceRecorder heard;
        Enter(o);
        ClickCalculate();
        QCOMPARE(heard.said, QStringList{said});
    }

    void answerBoxesEmptyBeforeEachAnswer()
    {
        Enter({"1", "2", "3", 0, "0", "1", "4"});
        ClickCalculate();
        QCOMPARE(Answer(), QStringList({"1", "11", "12"}));
        Enter({"0", "1", "2", 0, "0", "1", "2"});
        ClickCalculate();
        QCOMPARE(Answer(), QStringList({"1", "", ""}));
    }

    void reportsErrors_data()
    {
        QTest::addColumn<QStringList>("texts"); // IntF, BunsiF, BunboF, IntB, BunsiB, BunboB
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << QStringList{"abc", "0", "1", "0", "0", "1"} << "'abc' は整数ではありません.";
        QTest::newRow("an empty numerator") << QStringList{"0", "", "1", "0", "0", "1"} << "'' は整数ではありません.";
        QTest::newRow("leading blanks are part of the text") << QStringList{"0", "0", "1", "  1.5", "0", "1"}
                                                             << "'  1.5' は整数ではありません.";
        QTest::newRow("full-width digits") << QStringList{"0", "0", "１", "0", "0", "1"} << "'１' は整数ではありません.";
        QTest::newRow("the second whole part is read before the first denominator")
            << QStringList{"0", "0", "x", "y", "0", "1"} << "'y' は整数ではありません.";
        QTest::newRow("the second denominator is read before the first numerator")
            << QStringList{"0", "p", "1", "0", "0", "q"} << "'q' は整数ではありません.";
        QTest::newRow("the first numerator is read before the second")
            << QStringList{"0", "m", "1", "0", "n", "1"} << "'m' は整数ではありません.";
        QTest::newRow("a whole part too large to add") << QStringList{"2147483647", "0", "1", "1", "0", "1"}
                                                      << "整数のｵｰﾊﾞｰﾌﾛｰ.";
    }
    void reportsErrors()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        // An answer first, so that emptying the answer boxes shows.
        Enter({"1", "2", "3", 0, "0", "1", "4"});
        ClickCalculate();
        QCOMPARE(Answer(), QStringList({"1", "11", "12"}));

        const char* boxes[] = {"edtIntF", "edtBunsiF", "edtBunboF", "edtIntB", "edtBunsiB", "edtBunboB"};
        for (int i = 0; i < 6; ++i)
            TypeInto(Edit(boxes[i]), texts[i]);
        Control("Button1")->setFocus(Qt::TabFocusReason);
        BeepRecorder beeper;
        const auto seen = WithModalBoxes([&] { ClickCalculate(); });
        CHECK_ERROR_BOX(seen, message);
        QCOMPARE(Answer(), QStringList({"", "", ""}));
        // No answer's beep: only what the box itself sounds.
        QCOMPARE(beeper.beeps, ErrorBoxSounds());
        // The window is as the handler left it: active, focus on the button,
        // the operands untouched, the button not left pressed.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(FocusedName(), QStringLiteral("Button1"));
        QVERIFY(!Control<TButton>("Button1")->isDown());
        for (int i = 0; i < 6; ++i)
            QCOMPARE(Edit(boxes[i])->text(), texts[i]);
    }

    void longTextHasItsOwnMessage()
    {
        const QString shortEnough(4073, u'9');
        const QString tooLong(4074, u'9');
        for (const QString& text : {shortEnough, tooLong}) {
            Edit("edtIntF")->setText(text); // typing 4000 keys adds nothing to this test
            const auto seen = WithModalBoxes([&] { ClickCalculate(); });
            QCOMPARE(int(seen.size()), 1);
            QCOMPARE(seen[0].text, text == tooLong ? QStringLiteral("結果が 4096 文字以上あります.")
                                                   : u'\'' + text + QStringLiteral("' は整数ではありません."));
        }
    }

    void keyboardClicks()
    {
        BeepRecorder beeper;
        // Enter in an edit box clicks nothing: there is no default button.
        Edit("edtIntF")->setFocus(Qt::TabFocusReason);
        Type("5");
        Press(Qt::Key_Return);
        Press(Qt::Key_Enter);
        QVERIFY(beeper.beeps.empty());
        QVERIFY(Edit("edtIntA")->text().isEmpty());
        // Space and Enter click the focused button.
        Control("Button1")->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Space);
        QCOMPARE(Edit("edtIntA")->text(), QStringLiteral("5"));
        Press(Qt::Key_Return);
        QCOMPARE(beeper.beeps.size(), size_t(2));
        QVERIFY(form->isVisible());
    }

    void accessibleNamesAndRoles()
    {
        // What a screen reader is told of each control: the boxes say which
        // number and which part they hold, the operators are read as words.
        QCOMPARE(AccessibleTree(form.get()), QStringList({
            "Form1 Window QuorbelVantrelVer.0.001",
            "  Label1 StaticText イコール",
            "  Shape1 Graphic 1つ目の数の分数線",
            "  Shape2 Graphic 2つ目の数の分数線",
            "  Shape3 Graphic 答えの分数線",
            "  Label2 StaticText 帯分数電卓 (C) Q. Vantrel",
            "  edtIntF EditableText 1つ目の数の整数部",
            "  edtBunsiF EditableText 1つ目の数の分子",
            "  edtBunboF EditableText 1つ目の数の分母",
            "  OpGroup Grouping 演算子",
            "    OpGroup[0] RadioButton たす",
            "    OpGroup[1] RadioButton ひく",
            "  edtIntB EditableText 2つ目の数の整数部",
            "  edtBunsiB EditableText 2つ目の数の分子",
            "  edtBunboB EditableText 2つ目の数の分母",
            "  edtIntA EditableText 答えの整数部",
            "  edtBunsiA EditableText 答えの分子",
            "  edtBunboA EditableText 答えの分母",
            "  BitBtn1 Button 閉じる",
            "  Button1 Button 計算",
        }));
        // The window still shows the symbols; the answer boxes say they are read-only.
        QCOMPARE(Control<TRadioGroup>("OpGroup")->Button(1)->text(), QStringLiteral("－"));
        QVERIFY(QAccessible::queryAccessibleInterface(Edit("edtIntA"))->state().readOnly);
        QVERIFY(!QAccessible::queryAccessibleInterface(Edit("edtIntF"))->state().readOnly);
        // A renamed window is announced by its new caption.
        form->setWindowTitle(QStringLiteral("別の題"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name), QStringLiteral("別の題"));
    }

    void longPasteArrivesWholeAndGetsTheLongTextMessage()
    {
        // Three times QLineEdit's own limit of 32767, pasted with Ctrl+V.
        QString text;
        for (int i = 0; i < 100000; ++i)
            text += QChar(u'0' + (i * 7) % 10);
        QGuiApplication::clipboard()->setText(text);
        TEdit* box = Edit("edtIntF");
        box->setFocus(Qt::TabFocusReason); // its "0" selected, so the paste replaces it
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text().size(), text.size());
        QVERIFY(box->text() == text);
        const auto seen = WithModalBoxes([&] { ClickCalculate(); });
        CheckErrorBox(seen, QStringLiteral("結果が 4096 文字以上あります."));
        QVERIFY(box->text() == text);
        QCOMPARE(Answer(), QStringList({"", "", ""}));
    }
};

FORM_TEST_MAIN(TestMixsumForm)
#include "test_mixsum_form.moc"
