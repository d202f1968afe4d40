// SPDX-License-Identifier: MIT
// What both programs' windows promise alike, checked on each: the window as it
// opens, every control where the form file puts it on every screen, the tab
// chain, where the focus goes, and the ways to close. Built once per program
// (MIXCALC_PROGRAM names it, MIXCALC_UI_FILE is its form file); what only one
// program does is in that program's own test.
#include "Application.h"
#include "FormTest.h"
#include "Fmain.h"
#include "TBitBtn.h"
#include "TButton.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TShape.h"

#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const QStringList Operands{"edtIntF", "edtBunsiF", "edtBunboF", "edtIntB", "edtBunsiB", "edtBunboB"};
const QStringList Answers{"edtIntA", "edtBunsiA", "edtBunboA"};

// A control's place worked out by hand from its design rect: each edge times
// 12/15 (0.8) or 18/15 (1.2), rounded to the nearest pixel; a span that would
// round to nothing keeps one pixel; an edit box is its font's cell plus 8 high
// (20 at 12-pixel text, 26 at 18).
struct Spot {
    const char* name;
    QRect design;
    QRect at12;
    QRect at18;
    bool edit = false;
};

// What a screen (tests/support/screens) makes of the form: the resolution and
// ratio Qt gives it, the form font's pixel size (15 * dpi / 120), the measured
// height of its text (VL PGothic's "0" is as high as its pixel size), and the
// client area and outer size, by hand from the stored outer size less the
// offscreen platform's frame of 2 pixels a side (1 logical pixel where Qt
// scales to ratio 2, from 192 dpi or by the user's factor), times 1.2 rounded
// where the text is 18 pixels.
struct Screen {
    const char* name;
    int logicalDpi;
    int ratio;
    int fontPixels;
    int measured;
    QSize client;
    QSize outer;
};

struct Facts {
    QString title;
    QStringList operandTexts;
    QString group;
    QStringList items;
    std::vector<std::pair<QString, QString>> captions; // control, its text
    std::vector<Spot> spots;
    std::vector<Screen> screens;
};

// 192 dpi reaches the form as 96 logical dpi at ratio 2 (whole ratios only).
const Facts Mixsum{
    "QuorbelVantrelVer.0.001",
    {"0", "0", "1", "0", "0", "1"},
    "OpGroup",
    {"＋", "－"},
    {{"Button1", "計算！"}, {"BitBtn1", "閉じる(&C)"}, {"Label1", "＝"}},
    {
        // 16*0.8 = 12.8, 48*0.8 = 38.4, (16+41)*0.8 = 45.6; 19.2, 57.6, 68.4
        {"edtIntF", {16, 48, 41, 23}, {13, 38, 33, 20}, {19, 58, 49, 26}, true},
        // 326.4, 48, 372, 52; 489.6, 72, 558, 78
        {"Shape3", {408, 60, 57, 5}, {326, 48, 46, 4}, {490, 72, 68, 6}},
        // 217.6, 96, 309.6, 122.4; 326.4, 144, 464.4, 183.6
        {"Button1", {272, 120, 115, 33}, {218, 96, 92, 26}, {326, 144, 138, 40}},
        // 108.8, 25.6, 154.4, 77.6; 163.2, 38.4, 231.6, 116.4
        {"OpGroup", {136, 32, 57, 65}, {109, 26, 45, 52}, {163, 38, 69, 78}},
    },
    {
        // stored 488x193; 484x189 inside the frame; 580.8x226.8 at 1.2
        {"screen120", 120, 1, 15, 15, {484, 189}, {488, 193}},
        {"screen96", 96, 1, 12, 12, {484, 189}, {488, 193}},
        {"screen144", 144, 1, 18, 18, {581, 227}, {585, 231}},
        {"screen192", 96, 2, 12, 12, {486, 191}, {488, 193}},
        {"screen96dpr2", 96, 2, 12, 12, {486, 191}, {488, 193}},
    },
};

const Facts Mixprod{
    "Vantrel For かけ算・わり算",
    {"0", "0", "0", "0", "0", "0"},
    "rgAct",
    {"×", "÷"},
    {{"Button1", "Calculate!"}, {"Button2", "Clear!"}, {"BitBtn1", "閉じる(&C)"}, {"Label1", "＝"}},
    {
        // 6.4, 44.8, 32.8; 9.6, 67.2, 49.2
        {"edtIntF", {8, 56, 33, 23}, {6, 45, 27, 20}, {10, 67, 39, 26}, true},
        // 38.4, 57.6, 77.6, 58.4 (rounds onto the top: one pixel kept); 57.6, 86.4, 116.4, 87.6
        {"Shape1", {48, 72, 49, 1}, {38, 58, 40, 1}, {58, 86, 58, 2}},
        // 32, 96, 92, 122.4; 48, 144, 138, 183.6
        {"Button2", {40, 120, 75, 33}, {32, 96, 60, 26}, {48, 144, 90, 40}},
        // 83.2, 32, 128.8, 77.6; 124.8, 48, 193.2, 116.4
        {"rgAct", {104, 40, 57, 57}, {83, 32, 46, 46}, {125, 48, 68, 68}},
    },
    {
        // stored 401x198; 397x194 inside the frame; 476.4x232.8 at 1.2
        {"screen120", 120, 1, 15, 15, {397, 194}, {401, 198}},
        {"screen96", 96, 1, 12, 12, {397, 194}, {401, 198}},
        {"screen144", 144, 1, 18, 18, {476, 233}, {480, 237}},
        {"screen192", 96, 2, 12, 12, {399, 196}, {401, 198}},
        {"screen96dpr2", 96, 2, 12, 12, {399, 196}, {401, 198}},
    },
};

const Facts& Program()
{
    return std::strcmp(MIXCALC_PROGRAM, "mixsum") == 0 ? Mixsum : Mixprod;
}

const UiForm& FormFile()
{
    static const UiForm ui = ReadUiForm(QStringLiteral(MIXCALC_UI_FILE));
    return ui;
}

// Where the tests' own statement of the rule puts a spot's control.
QRect ByTheRule(const Spot& spot, int measured)
{
    QRect r = ExpectedScaledRect(spot.design, measured);
    if (spot.edit)
        r.setHeight(measured + 8);
    return r;
}

QRect DesignOf(const QString& name)
{
    for (const Placement& p : FormFile().controls)
        if (p.name == name)
            return p.rect;
    qFatal("no control %s in the form file", qPrintable(name));
}

} // namespace

class TestFormContract : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    template <class T = QWidget>
    T* Control(const QString& name) const
    {
        return Find<T>(form.get(), name);
    }
    TRadioGroup* Group() const { return Control<TRadioGroup>(Program().group); }

    // The screen the test runs on, as its ctest entry names it.
    static const Screen* ThisScreen()
    {
        const QByteArray name = qgetenv("MIXCALC_TEST_SCREEN");
        for (const Screen& s : Program().screens)
            if (name == s.name)
                return &s;
        return nullptr;
    }

private slots:
    void init()
    {
        form = std::make_unique<TForm1>();
        QVERIFY(ShowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void startState()
    {
        const Facts& facts = Program();
        QCOMPARE(form->windowTitle(), facts.title);
        QCOMPARE(Texts(form.get(), Operands), facts.operandTexts);
        QCOMPARE(Texts(form.get(), Answers), QStringList(3, ""));
        for (const QString& name : Operands)
            QVERIFY2(!Control<TEdit>(name)->isReadOnly(), qPrintable(name));
        for (const QString& name : Answers)
            QVERIFY2(Control<TEdit>(name)->isReadOnly(), qPrintable(name));
        QCOMPARE(Group()->title(), QStringLiteral("演算子"));
        QCOMPARE(Group()->Items(), facts.items);
        QCOMPARE(Group()->ItemIndex(), 0);
        for (const auto& [name, caption] : facts.captions) {
            QWidget* w = Control(name);
            const QString text = qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text()
                                                         : Control<QAbstractButton>(name)->text();
            QCOMPARE(text, caption);
        }

        // The focus starts in the first box, its "0" selected, so typing replaces it.
        QCOMPARE(FocusedName(), QStringLiteral("edtIntF"));
        QCOMPARE(Control<TEdit>("edtIntF")->selectedText(), QStringLiteral("0"));
        Type("7");
        QCOMPARE(Control<TEdit>("edtIntF")->text(), QStringLiteral("7"));

        // Centred on the screen, at the stored outer size (grown where the text is).
        const Screen* screen = ThisScreen();
        QVERIFY2(screen, "MIXCALC_TEST_SCREEN names no screen with expectations");
        QCOMPARE(form->frameGeometry().size(), screen->outer);
        const QRect area = form->screen()->geometry();
        QVERIFY(std::abs(form->frameGeometry().center().x() - area.center().x()) <= 1);
        QVERIFY(std::abs(form->frameGeometry().center().y() - area.center().y()) <= 1);
    }

    void layoutFitsEveryScreen()
    {
        const Screen* screen = ThisScreen();
        QVERIFY2(screen, "MIXCALC_TEST_SCREEN names no screen with expectations");
        QCOMPARE(form->logicalDpiY(), screen->logicalDpi);
        QCOMPARE(form->devicePixelRatioF(), qreal(screen->ratio));
        QCOMPARE(form->font().pixelSize(), screen->fontPixels);
        QCOMPARE(form->MeasuredTextHeight(), screen->measured);
        QCOMPARE(form->size(), screen->client);
        const int m = screen->measured;
        for (const Spot& spot : Program().spots) {
            // The tests' own statement of the rule gives the numbers worked out
            // by hand...
            QCOMPARE(ByTheRule(spot, 12), spot.at12);
            QCOMPARE(ByTheRule(spot, 18), spot.at18);
            QCOMPARE(ByTheRule(spot, 15), spot.edit ? QRect(spot.design.topLeft(), QSize(spot.design.width(), 23)) : spot.design);
            // ...and the window has them, while the control is where they were
            // worked out for (moved in the form file, it is checked by the rule
            // below like every other control).
            if (DesignOf(QLatin1String(spot.name)) == spot.design && m != 15)
                QCOMPARE(Control(spot.name)->geometry(), m == 12 ? spot.at12 : spot.at18);
        }
        // Every control where the form file and the rule put it.
        CHECK_SCALED_LAYOUT(form.get(), FormFile().controls);
        // The fraction bars are drawn, at every scale.
        for (TShape* bar : form->findChildren<TShape*>()) {
            const QImage drawn = bar->grab().toImage();
            for (int x = 0; x < drawn.width(); ++x)
                QVERIFY2(QColor(drawn.pixel(x, 0)) == QColor(Qt::black), qPrintable(bar->objectName()));
        }
    }

    void layoutIsTheDesignTable()
    {
        if (form->MeasuredTextHeight() != TForm::DesignTextHeight)
            QSKIP("the form font is not 15 pixels high here: the layout is scaled");
        QCOMPARE(PlacementsOf(form.get()), Placements(FormFile().controls));
        // The credit fits its place.
        auto* credit = Control<QLabel>("Label2");
        const int advance = credit->fontMetrics().horizontalAdvance(credit->text());
        QVERIFY2(advance <= DesignOf("Label2").width(),
                 qPrintable(QStringLiteral("%1 px in %2 at %3 px").arg(advance).arg(QFontInfo(credit->font()).family())
                                .arg(credit->font().pixelSize())));
    }

    void tabChainFollowsTheFormFile()
    {
        const QStringList chain = FormFile().tabStops;
        QVERIFY(chain.size() >= 2);
        QCOMPARE(FocusWalk(int(chain.size())), chain);
        QCOMPARE(FocusedName(), chain.first());
        Press(Qt::Key_Backtab);
        QCOMPARE(FocusedName(), chain.last());
        QStringList backward = FocusWalk(int(chain.size()), Qt::Key_Backtab);
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, chain);
        // Entering a box by keyboard selects all of it (the walk ended on the last stop).
        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab);
        auto* box = qobject_cast<QLineEdit*>(Focused());
        QVERIFY2(box, qPrintable(FocusedName()));
        QVERIFY(!box->text().isEmpty());
        QCOMPARE(box->selectedText(), box->text());
    }

    void tabReachesTheChosenOperatorOnly_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("how");
        for (const char* how : {"by the program", "with the arrow keys", "with the mouse"}) {
            QTest::addRow("the first item chosen %s", how) << 0 << how;
            QTest::addRow("the second item chosen %s", how) << 1 << how;
        }
    }
    void tabReachesTheChosenOperatorOnly()
    {
        QFETCH(int, chosen);
        QFETCH(QString, how);
        const QStringList chain = FormFile().tabStops;
        const qsizetype at = chain.indexOf(Program().group);
        QVERIFY(at > 0 && at + 1 < chain.size());
        TRadioGroup* group = Group();
        if (how == QLatin1String("by the program")) {
            group->SetItemIndex(chosen);
        } else if (how == QLatin1String("with the arrow keys")) {
            // From the other item, which Tab reaches first.
            group->SetItemIndex(1 - chosen);
            group->Button(1 - chosen)->setFocus(Qt::TabFocusReason);
            Press(chosen == 1 ? Qt::Key_Down : Qt::Key_Up);
        } else {
            group->SetItemIndex(1 - chosen);
            QTest::mouseClick(group->Button(chosen), Qt::LeftButton);
        }
        QCOMPARE(group->ItemIndex(), chosen);
        // Forward from the stop before the group, and back from the one after it.
        Control(chain[at - 1])->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Tab);
        QCOMPARE(Focused(), group->Button(chosen));
        Press(Qt::Key_Tab);
        QCOMPARE(FocusedName(), chain[at + 1]);
        Press(Qt::Key_Backtab);
        QCOMPARE(Focused(), group->Button(chosen));
        Press(Qt::Key_Backtab);
        QCOMPARE(FocusedName(), chain[at - 1]);
    }

    void enteringByKeyboardSelectsTheWholeText()
    {
        // Also over a part left selected from before: a box may be given a
        // selection while the focus is elsewhere.
        auto* box = Control<TEdit>("edtBunsiF");
        box->setText(QStringLiteral("1234"));
        box->setSelection(1, 2);
        Control("edtIntF")->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Tab);
        QCOMPARE(Focused(), box);
        QCOMPARE(box->selectedText(), QStringLiteral("1234"));
    }

    void onlyABoxTakesTheFocusByMouse()
    {
        Control("edtBunboF")->setFocus(Qt::TabFocusReason);
        // A click on a label or the bare form takes no focus.
        QTest::mouseClick(Control("Label2"), Qt::LeftButton);
        QCOMPARE(FocusedName(), QStringLiteral("edtBunboF"));
        const QPoint bare(2, form->height() - 3);
        QVERIFY(!form->childAt(bare));
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, bare);
        QCOMPARE(FocusedName(), QStringLiteral("edtBunboF"));
        // A click into another box does, and only places the caret.
        QTest::mouseClick(Control("edtIntB"), Qt::LeftButton);
        QCOMPARE(FocusedName(), QStringLiteral("edtIntB"));
        QVERIFY(!Control<TEdit>("edtIntB")->hasSelectedText());
    }

    void letterCInABoxIsText()
    {
        Control("edtIntF")->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_C);
        Control("edtIntA")->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_C);
        QTest::qWait(200);
        QVERIFY(form->isVisible());
        QCOMPARE(Control<TEdit>("edtIntF")->text(), QStringLiteral("c"));
    }

    void closes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("control");
        QTest::newRow("clicking 閉じる") << "click" << "BitBtn1";
        QTest::newRow("Space on the focused close button") << "space" << "BitBtn1";
        QTest::newRow("Enter on the focused close button") << "enter" << "BitBtn1";
        QTest::newRow("the window's close box") << "close box" << "";
        // From every stop of the tab chain: Alt+C in a box, C alone elsewhere.
        for (const QString& stop : FormFile().tabStops)
            QTest::addRow("the mnemonic from %s", qPrintable(stop)) << "mnemonic" << stop;
    }
    void closes()
    {
        QFETCH(QString, how);
        QFETCH(QString, control);
        if (how == "click") {
            QTest::mouseClick(Control(control), Qt::LeftButton);
        } else if (how == "space" || how == "enter") {
            Control(control)->setFocus();
            Press(how == "space" ? Qt::Key_Space : Qt::Key_Return);
        } else if (how == "close box") {
            form->windowHandle()->close();
        } else {
            if (auto* group = qobject_cast<TRadioGroup*>(Control(control)))
                group->Button(group->ItemIndex())->setFocus();
            else
                Control(control)->setFocus();
            QCOMPARE(FocusedName(), control);
            const bool box = qobject_cast<QLineEdit*>(Focused());
            Press(Qt::Key_C, box ? Qt::AltModifier : Qt::NoModifier);
        }
        QTRY_VERIFY(!form->isVisible());
    }
};

FORM_TEST_MAIN(TestFormContract)
#include "test_form_contract.moc"
