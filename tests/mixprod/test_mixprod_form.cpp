// SPDX-License-Identifier: MIT
// The mixprod window, driven with the keyboard and the mouse as a user drives it.
#include "Application.h"
#include "FormTest.h"
#include "Fmain.h"
#include "TBitBtn.h"
#include "TButton.h"
#include "TEdit.h"
#include "TRadioGroup.h"
#include "TShape.h"

#include <QAccessible>
#include <QClipboard>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const QStringList Operands{"edtIntF", "edtBunsiF", "edtBunboF", "edtIntB", "edtBunsiB", "edtBunboB"};
const QStringList Answers{"edtIntA", "edtBunsiA", "edtBunboA"};
const QStringList TabChain{"edtIntF", "edtBunsiF", "edtBunboF", "edtIntB", "edtBunsiB", "edtBunboB", "rgAct",
                           "Button1", "edtIntA", "edtBunsiA", "edtBunboA", "BitBtn1", "Button2"};

enum class Choose { ByKeyboard, ByMouse };

// The form description's places, in creation order, at 120 dpi.
const std::vector<Placement> Design{
    {"Shape1", {48, 72, 49, 1}},      {"Shape2", {208, 72, 49, 1}},     {"Label1", {264, 64, 15, 15}},
    {"Shape3", {328, 72, 49, 1}},     {"Label2", {184, 8, 195, 15}},    {"edtIntF", {8, 56, 33, 23}},
    {"edtBunsiF", {56, 40, 33, 23}},  {"edtBunboF", {56, 80, 33, 23}},  {"edtIntB", {168, 56, 33, 23}},
    {"edtBunsiB", {216, 40, 33, 23}}, {"edtBunboB", {216, 80, 33, 23}}, {"rgAct", {104, 40, 57, 57}},
    {"Button1", {136, 120, 113, 33}}, {"edtIntA", {288, 56, 33, 23}},   {"edtBunsiA", {336, 40, 33, 23}},
    {"edtBunboA", {336, 80, 33, 23}}, {"BitBtn1", {272, 120, 97, 33}},  {"Button2", {40, 120, 75, 33}},
    };

} // namespace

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
        Control(Operands[0])->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < Operands.size(); ++i) {
            Type(texts[i]);
            Press(Qt::Key_Tab);
        }
        QCOMPARE(FocusedName(), QStringLiteral("rgAct"));
        if (how == Choose::ByKeyboard)
            Press(op == 1 ? Qt::Key_Down : Qt::Key_Up);
        else
            QTest::mouseClick(Operator()->Button(op), Qt::LeftButton);
        QCOMPARE(Operator()->ItemIndex(), op);
    }
    void Click(const char* button) { QTest::mouseClick(Control(button), Qt::LeftButton); }

private slots:
    void init()
    {
        form = std::make_unique<TForm1>();
        QVERIFY(ShowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void startState()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Vantrel For かけ算・わり算"));
        QCOMPARE(Texts(form.get(), Operands), QStringList(6, "0"));
        QCOMPARE(Texts(form.get(), Answers), QStringList(3, ""));
        for (const QString& name : Operands)
            QVERIFY(!Control<TEdit>(name)->isReadOnly());
        for (const QString& name : Answers)
            QVERIFY(Control<TEdit>(name)->isReadOnly());
        QCOMPARE(Operator()->title(), QStringLiteral("演算子"));
        QCOMPARE(Operator()->Items(), QStringList({"×", "÷"}));
        QCOMPARE(Operator()->ItemIndex(), 0);
        QCOMPARE(Control<TButton>("Button1")->text(), QStringLiteral("Calculate!"));
        QCOMPARE(Control<TButton>("Button2")->text(), QStringLiteral("Clear!"));
        QCOMPARE(Control<TBitBtn>("BitBtn1")->text(), QStringLiteral("閉じる(&C)"));
        QCOMPARE(FocusedName(), QStringLiteral("edtIntF"));
        QCOMPARE(Control<TEdit>("edtIntF")->selectedText(), QStringLiteral("0"));

        // Centred on the screen, at the stored outer size (grown where the text is).
        const QMargins frame = form->windowHandle()->frameMargins();
        QCOMPARE(form->frameGeometry().size(), form->ClientSizeFor(frame).grownBy(frame));
        const QRect screen = form->screen()->geometry();
        QVERIFY(std::abs(form->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(std::abs(form->frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    void layoutFitsEveryScreen()
    {
        CHECK_SCALED_LAYOUT(form.get(), Design);
        // Spot values at 96 dpi (12-pixel text: controls at 80 %, the window as
        // stored) and 144 dpi (18-pixel text: everything at 120 %).
        const QRect box = Control("edtIntF")->geometry();
        const QRect bar = Control("Shape1")->geometry();
        switch (form->devicePixelRatioF() == 1 ? form->logicalDpiY() : 0) {
        case 96:
            QCOMPARE(form->size(), QSize(397, 194)); // inside the platform's 2-pixel frame
            QCOMPARE(box, QRect(6, 45, 27, 20));
            QCOMPARE(bar, QRect(38, 58, 40, 1)); // 57.6 and 58.4 round together: the bar keeps a pixel
            break;
        case 144:
            QCOMPARE(form->size(), QSize(476, 233)); // 476.4, 232.8
            QCOMPARE(box, QRect(10, 67, 39, 26));
            QCOMPARE(bar, QRect(58, 86, 58, 2));
            break;
        default:
            break;
        }
        // The bars are drawn, at every scale.
        const QImage drawn = Control("Shape1")->grab().toImage();
        QCOMPARE(QColor(drawn.pixel(drawn.width() / 2, 0)), QColor(Qt::black));
    }

    void layoutIsTheDesignTable()
    {
        if (form->MeasuredTextHeight() != TForm::DesignTextHeight)
            QSKIP("the form font is not 15 pixels high here: the layout is scaled");
        QCOMPARE(PlacementsOf(form.get()), Placements(Design));
        // One-pixel black lines: the shapes' default white brush is covered by the pen.
        QImage bar = Control("Shape1")->grab().toImage();
        QCOMPARE(bar.height(), 1);
        QCOMPARE(QColor(bar.pixel(10, 0)), QColor(Qt::black));
        QCOMPARE(Control<QLabel>("Label1")->text(), QStringLiteral("＝"));
        auto* credit = Control<QLabel>("Label2");
        QVERIFY(credit->fontMetrics().horizontalAdvance(credit->text()) <= 195);
    }

    void tabChainFollowsTheTable()
    {
        QCOMPARE(FocusWalk(int(TabChain.size())), TabChain);
        QCOMPARE(FocusedName(), TabChain.first());
        Press(Qt::Key_Backtab);
        QCOMPARE(FocusedName(), TabChain.last());
    }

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
        QTest::newRow("1 1/2 × 2 1/3 = 3 1/2") << QStringList{"1", "1", "2", "2", "1", "3"} << 0 << M
                                               << QStringList{"3", "1", "2"};
        QTest::newRow("1 1/2 × 0 0/5 = 0 0/1") << QStringList{"1", "1", "2", "0", "0", "5"} << 0 << K
                                               << QStringList{"0", "0", "1"};
        QTest::newRow("a zero denominator makes a plain number: 2 1/0 × 3 = 6")
            << QStringList{"2", "1", "0", "3", "0", "0"} << 0 << M << QStringList{"6", "0", "0"};
        QTest::newRow("1/2 ÷ 1/3 = 1 1/2") << QStringList{"0", "1", "2", "0", "1", "3"} << 1 << K
                                           << QStringList{"1", "1", "2"};
        QTest::newRow("6 ÷ 4 = 1 1/2") << QStringList{"6", "0", "0", "4", "0", "0"} << 1 << M
                                       << QStringList{"1", "1", "2"};
        QTest::newRow("7 ÷ -2 = -3 1/-2: the sign may sit in the denominator")
            << QStringList{"7", "0", "0", "-2", "0", "0"} << 1 << K << QStringList{"-3", "1", "-2"};
        QTest::newRow("-1 × 1/-3 = 1/3") << QStringList{"-1", "0", "0", "0", "1", "-3"} << 0 << K
                                         << QStringList{"0", "1", "3"};
        QTest::newRow("hex and blanks convert: $10 × 2 = 32") << QStringList{"$10", " 0", "0", "2", "0", "0"} << 0
                                                              << M << QStringList{"32", "0", "0"};
    }
    void calculates()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, op);
        QFETCH(Choose, how);
        QFETCH(QStringList, shown);
        BeepRecorder beeper;
        Enter(texts, op, how);
        Click("Button1");
        QCOMPARE(Texts(form.get(), Answers), shown);
        QVERIFY(beeper.beeps.empty());
        QCOMPARE(Texts(form.get(), Operands), texts);
    }

    void clearResetsEveryBoxAndKeepsTheOperator()
    {
        Enter({"1", "1", "2", "2", "1", "3"}, 1);
        Click("Button1");
        QCOMPARE(Texts(form.get(), Answers), QStringList({"0", "9", "14"}));
        Click("Button2");
        QCOMPARE(Texts(form.get(), Operands + Answers), QStringList(9, "0"));
        QCOMPARE(Operator()->ItemIndex(), 1);
        // 0 ÷ 0 now: the answer boxes are emptied before the division fails.
        const auto seen = WithModalBoxes([&] { Click("Button1"); });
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
        QTest::newRow("the first denominator is read before the second whole part")
            << QStringList{"0", "0", "x", "y", "0", "0"} << 0 << "'x' は整数ではありません.";
        QTest::newRow("3 ÷ 0") << QStringList{"3", "0", "0", "0", "0", "0"} << 1 << "0 による除算.";
        QTest::newRow("-1 ÷ 0 fails too") << QStringList{"-1", "0", "0", "0", "0", "0"} << 1 << "0 による除算.";
        QTest::newRow("1 1/2 ÷ -1 2/2, a divisor of value 0") << QStringList{"1", "1", "2", "-1", "2", "2"} << 1
                                                              << "0 による除算.";
        QTest::newRow("1/65536 × 1/65536 does not fit") << QStringList{"0", "1", "65536", "0", "1", "65536"} << 0
                                                        << "整数のｵｰﾊﾞｰﾌﾛｰ.";
        QTest::newRow("-2147483648 ÷ -1 does not fit") << QStringList{"-2147483648", "0", "0", "-1", "0", "0"} << 1
                                                       << "整数のｵｰﾊﾞｰﾌﾛｰ.";
    }
    void reportsErrors()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, op);
        QFETCH(QString, message);
        Enter({"1", "1", "2", "2", "1", "3"}, 0);
        Click("Button1");
        QCOMPARE(Texts(form.get(), Answers), QStringList({"3", "1", "2"}));

        Enter(texts, op);
        Control("Button1")->setFocus(Qt::TabFocusReason);
        const auto seen = WithModalBoxes([&] { Click("Button1"); });
        CHECK_ERROR_BOX(seen, message);
        QCOMPARE(Texts(form.get(), Answers), QStringList(3, ""));
        QCOMPARE(Texts(form.get(), Operands), texts);
        QCOMPARE(Operator()->ItemIndex(), op);
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(FocusedName(), QStringLiteral("Button1"));
    }

    void closes_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("clicking 閉じる") << 0;
        QTest::newRow("Alt+C in an edit box") << 1;
        QTest::newRow("C alone on the focused Clear! button") << 2;
        QTest::newRow("Enter on the focused close button") << 3;
        QTest::newRow("the window's close box") << 4;
    }
    void closes()
    {
        QFETCH(int, how);
        switch (how) {
        case 0: Click("BitBtn1"); break;
        case 1: Control("edtBunboB")->setFocus(); Press(Qt::Key_C, Qt::AltModifier); break;
        case 2: Control("Button2")->setFocus(); Press(Qt::Key_C); break;
        case 3: Control("BitBtn1")->setFocus(); Press(Qt::Key_Return); break;
        case 4: form->windowHandle()->close(); break;
        }
        QTRY_VERIFY(!form->isVisible());
    }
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
        for (int i = 0; i < 100000; ++i)
            text += QChar(u'0' + (i * 3) % 10);
        QGuiApplication::clipboard()->setText(text);
        auto* box = Control<TEdit>("edtBunboB");
        box->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text().size(), text.size());
        QVERIFY(box->text() == text);
        const auto seen = WithModalBoxes([&] { Click("Button1"); });
        CheckErrorBox(seen, QStringLiteral("結果が 4096 文字以上あります."));
        QVERIFY(box->text() == text);
        QCOMPARE(Texts(form.get(), Answers), QStringList(3, ""));
    }
};

FORM_TEST_MAIN(TestMixprodForm)
#include "test_mixprod_form.moc"
