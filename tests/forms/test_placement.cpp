// SPDX-License-Identifier: MIT
// Where a form's window opens, with the test standing in for the window
// manager: it reports the frame (through the placement's frame source) and
// moves and sizes the window, as a window manager or the user does, with the
// events those bring. No X server is needed.
#include "Application.h"
#include "FormTest.h"
#include "TForm.h"
#include "WindowPlacement.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>

#include <cstdlib>
#include <vector>

namespace {

// The placement's waits, short enough for a test, long enough that a step of
// the test is over well within them.
constexpr WindowPlacement::Waits Waits{.frameMs = 200, .settleMs = 50};
// Long enough for any wait of the placing to be over and its look gone.
constexpr int AllWaitsMs = Waits.frameMs + 2 * Waits.settleMs + 100;
// Long enough for a look that a move brings to have come and gone.
constexpr int LookMs = 2 * Waits.settleMs + 100;

// A form as a description leaves it: 488 x 193 outside, one control.
class Form : public TForm {
public:
    explicit Form(bool centred)
    {
        setWindowTitle(QStringLiteral("placement"));
        resize(488, 193);
        setPosition(centred ? poScreenCenter : poDesigned);
        button = new QPushButton(QStringLiteral("OK"), this);
        button->setGeometry(8, 8, 75, 25);
        Loaded();
        Placement().SetWaits(Waits);
    }
    QPushButton* button;
};

// The window manager's side: the frame it reports for the window (none until
// it draws one, unless told otherwise).
class StandInWm {
public:
    explicit StandInWm(TForm& form, const QMargins& frame = {}) : form_(form), frame_(frame)
    {
        form.Placement().SetFrameSource([this] { return frame_; });
    }
    // Frames the window and puts it where the window manager places new
    // windows, as reparenting does: the window sees it move.
    void Frame(const QMargins& frame, QPoint at)
    {
        frame_ = frame;
        form_.move(at);
    }
    // A frame that changes with no move the window would see.
    void Reframe(const QMargins& frame) { frame_ = frame; }
    QMargins frame() const { return frame_; }

private:
    TForm& form_;
    QMargins frame_;
};

// The window manager's first place for a framed window, and the next ones.
QPoint WmSpot(int i)
{
    return QPoint(10 + 20 * i, 30 + 20 * i);
}

bool Centred(const TForm& form, const QMargins& frame)
{
    const QRect outer(form.pos(), form.size().grownBy(frame));
    const QRect screen = form.screen()->geometry();
    return std::abs(outer.center().x() - screen.center().x()) <= 1
        && std::abs(outer.center().y() - screen.center().y()) <= 1;
}

QString Geometry(const QWidget& w)
{
    return QStringLiteral("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height());
}

bool Show(QWidget& form)
{
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

// What a frame report is: one the window manager makes when it has framed the
// window, or nonsense Qt can report while the window is being reparented.
struct Report {
    QMargins frame;
    bool plausible;
    int afterMs = 0; // how long after the previous report it comes
};

// Gives the window time to react to what it was just told, if it were to.
void Pause()
{
    QTest::qWait(50);
}

// A window manager that wants the window at a place of its own and puts it
// back there each time the program moves it away.
class InsistingWm : public QObject {
public:
    InsistingWm(TForm& form, QPoint spot) : form_(form), spot_(spot) { form.installEventFilter(this); }
    int movedAway = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move && form_.pos() != spot_) {
            ++movedAway;
            QMetaObject::invokeMethod(this, [this] { form_.move(spot_); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    TForm& form_;
    QPoint spot_;
};

// Whether the window is where the placing puts it for frame: sized for it,
// and centred (or, not centred, at the window manager's spot).
bool PlacedFor(const TForm& form, const QMargins& frame, bool centred, QPoint spot)
{
    return form.size() == form.ClientSizeFor(frame) && (centred ? Centred(form, frame) : form.pos() == spot);
}

// The placing is over: once its waits are out, the user moves and sizes the
// window, and it stays so. On the first failure the calling test ends.
void CheckLeftToTheUser(TForm& form)
{
    QTest::qWait(AllWaitsMs);
    const QPoint at = form.pos() + QPoint(37, 23);
    const QSize size = form.size() + QSize(41, 17);
    form.move(at);
    form.resize(size);
    QTest::qWait(LookMs);
    QCOMPARE(form.pos(), at);
    QCOMPARE(form.size(), size);
}
#define CHECK_LEFT_TO_THE_USER(form) STOP_AT_FAILURE(CheckLeftToTheUser(form))

// A press as the platform delivers it: to the window, which hands it to the
// control under the pointer or with the focus.
void ClickOn(QWidget* control)
{
    QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(control->window(), control->rect().center()));
}
void KeyIn(QWidget& window, Qt::Key key)
{
    QTest::keyClick(window.windowHandle(), key);
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Report>)

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void placesOnceTheFrameIsKnown_data()
    {
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QMargins>("atShow");
        QTest::addColumn<std::vector<Report>>("reports");
        const QMargins none;
        // A third of the window's smaller side is still a frame; a side deeper
        // than that is not.
        const QSize outer = Form(true).ClientSizeFor({});
        const int third = std::min(outer.width(), outer.height()) / 3;
        QTest::newRow("a thin frame") << true << none << std::vector<Report>{{{1, 1, 1, 1}, true}};
        QTest::newRow("a title bar and uneven borders") << true << none << std::vector<Report>{{{7, 30, 3, 11}, true}};
        QTest::newRow("a title bar and no borders") << true << none << std::vector<Report>{{{0, 24, 0, 0}, true}};
        QTest::newRow("a frame a third of the window deep")
            << true << none << std::vector<Report>{{{third, third, third, third}, true}};
        QTest::newRow("not centred: where the window manager put it")
            << false << none << std::vector<Report>{{{7, 30, 3, 11}, true}};
        QTest::newRow("nonsense while reparenting, then the frame")
            << true << none
            << std::vector<Report>{{{-1, -22, 0, 0}, false}, {{0, 0, 0, -1}, false}, {{7, 30, 3, 11}, true}};
        QTest::newRow("a side deeper than a third is nonsense")
            << true << none << std::vector<Report>{{{1, third + 1, 1, 1}, false}, {{7, 30, 3, 11}, true}};
        QTest::newRow("nonsense from the show on")
            << true << QMargins(0, -30, 0, 0) << std::vector<Report>{{{7, 30, 3, 11}, true}};
        // The frame wait is over meanwhile: a window with a frame coming is not
        // a window without one.
        QTest::newRow("reparenting outlasts the frame wait")
            << true << none
            << std::vector<Report>{{{-1, -22, 0, 0}, false}, {{7, 30, 3, 11}, true, Waits.frameMs + 100}};
        // On a busy machine the window manager can frame the window after the
        // wait: the window is placed for no frame first, then for the frame.
        QTest::newRow("framed only after the frame wait")
            << true << none << std::vector<Report>{{{1, 1, 26, 5}, true, Waits.frameMs + 100}};
        QTest::newRow("framed after the wait, not centred")
            << false << none << std::vector<Report>{{{1, 1, 26, 5}, true, Waits.frameMs + 100}};
    }
    void placesOnceTheFrameIsKnown()
    {
        QFETCH(bool, centred);
        QFETCH(QMargins, atShow);
        QFETCH(std::vector<Report>, reports);
        Form form(centred);
        StandInWm wm(form, atShow);
        // Sized for no frame and, without one, centred as it is shown, before
        // it is mapped: it opens where it belongs rather than jumping there.
        form.show();
        QCOMPARE(form.size(), form.ClientSizeFor({}));
        if (atShow.isNull())
            QCOMPARE(Centred(form, {}), centred);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (size_t i = 0; i < reports.size(); ++i) {
            const Report& r = reports[i];
            QTest::qWait(r.afterMs);
            const QSize before = form.size();
            wm.Frame(r.frame, WmSpot(int(i)));
            if (!r.plausible) {
                // Left as it is, for the window manager to carry on.
                Pause();
                QCOMPARE(form.pos(), WmSpot(int(i)));
                QCOMPARE(form.size(), before);
                continue;
            }
            QTRY_VERIFY2(PlacedFor(form, r.frame, centred, WmSpot(int(i))), qPrintable(Geometry(form)));
        }
        CHECK_LEFT_TO_THE_USER(form);
    }

    // Until the placing is over, whatever moves the window away is undone.
    void movedAwayBeforeItIsOverIsPutBack_data()
    {
        QTest::addColumn<QMargins>("frame");
        QTest::newRow("framed, while it settles") << QMargins(7, 30, 3, 11);
        QTest::newRow("no frame yet, while the frame wait runs") << QMargins();
    }
    void movedAwayBeforeItIsOverIsPutBack()
    {
        QFETCH(QMargins, frame);
        Form form(true);
        StandInWm wm(form);
        QVERIFY(Show(form));
        if (!frame.isNull()) {
            wm.Frame(frame, WmSpot(0));
            QTRY_VERIFY2(PlacedFor(form, frame, true, {}), qPrintable(Geometry(form)));
        }
        form.move(WmSpot(1));
        Pause();
        QVERIFY2(PlacedFor(form, frame, true, {}), qPrintable(Geometry(form)));
        CHECK_LEFT_TO_THE_USER(form);
        // Left alone means for good: a frame that changes now is not acted on.
        const QPoint at = form.pos();
        const QSize size = form.size();
        wm.Frame({2, 20, 2, 2}, at);
        QTest::qWait(AllWaitsMs);
        QCOMPARE(form.pos(), at);
        QCOMPARE(form.size(), size);
    }

    void lateChangeWhileSettlingIsMended_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QMargins>("frame");
        // A window manager can still move the window just after framing it,
        // or settle on another frame without the window seeing a move.
        QTest::newRow("moved by the window manager") << true << QMargins(7, 30, 3, 11);
        QTest::newRow("another frame, no move") << false << QMargins(2, 20, 2, 2);
    }
    void lateChangeWhileSettlingIsMended()
    {
        QFETCH(bool, moved);
        QFETCH(QMargins, frame);
        Form form(true);
        StandInWm wm(form);
        QVERIFY(Show(form));
        wm.Frame({7, 30, 3, 11}, WmSpot(0));
        QTRY_VERIFY2(PlacedFor(form, {7, 30, 3, 11}, true, {}), qPrintable(Geometry(form)));
        if (moved) {
            form.move(WmSpot(1));
            Pause();
            QVERIFY2(Centred(form, frame), qPrintable(Geometry(form)));
        } else {
            wm.Reframe(frame);
        }
        // The settling's last look finds it out of place and places it again.
        QTRY_VERIFY2(PlacedFor(form, frame, true, {}), qPrintable(Geometry(form)));
        CHECK_LEFT_TO_THE_USER(form);
    }

    void unframedWindowIsPlacedAfterTheWait_data()
    {
        QTest::addColumn<bool>("nonsenseFirst");
        QTest::newRow("a window manager that draws no frames moves it") << false;
        QTest::newRow("nonsense while reparenting, then no frame") << true;
    }
    void unframedWindowIsPlacedAfterTheWait()
    {
        QFETCH(bool, nonsenseFirst);
        Form form(true);
        StandInWm wm(form);
        QElapsedTimer sinceShown;
        sinceShown.start();
        QVERIFY(Show(form));
        if (nonsenseFirst) {
            // Left where the window manager put it until the wait is over.
            wm.Frame({-1, -22, 0, 0}, WmSpot(0));
            Pause();
            QCOMPARE(form.pos(), WmSpot(0));
            wm.Reframe({});
        } else {
            // Moved while the wait runs: put back at once.
            form.move(WmSpot(0));
            Pause();
            QVERIFY2(Centred(form, {}), qPrintable(Geometry(form)));
        }
        // Sized and centred for no frame once the wait is over; from the
        // nonsense's spot no sooner than that (a coarse timer, as Qt's are
        // unless asked otherwise, may fire up to 5 % early).
        QTRY_VERIFY2(PlacedFor(form, {}, true, {}), qPrintable(Geometry(form)));
        if (nonsenseFirst)
            QVERIFY2(sinceShown.elapsed() >= Waits.frameMs * 95 / 100,
                     qPrintable(QString::number(sinceShown.elapsed())));
        CHECK_LEFT_TO_THE_USER(form);
    }

    // The frame wait runs from the map: moves that come meanwhile are undone,
    // but they do not put off the end of the wait.
    void movesDoNotExtendTheFrameWait()
    {
        Form form(true);
        StandInWm wm(form);
        QElapsedTimer sinceShown;
        sinceShown.start();
        QVERIFY(Show(form));
        // A window manager that draws no frames and keeps moving the window,
        // well past the wait (not so often that the looks reach their cap).
        QPoint last;
        for (int i = 0; sinceShown.elapsed() < 3 * Waits.frameMs; ++i) {
            last = WmSpot(i % 10);
            form.move(last);
            QTest::qWait(50);
        }
        // Past a whole wait from the last move: an extended wait would be
        // over by now and have put the window back.
        QTest::qWait(Waits.frameMs + LookMs);
        QCOMPARE(form.pos(), last);
    }

    void userGeometryIsKept_data()
    {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("moveTo");
        QTest::addColumn<QSize>("sizeTo");
        const QMargins frame(7, 30, 3, 11);
        QTest::newRow("a framed window the user moved") << frame << QPoint(100, 80) << QSize();
        QTest::newRow("a framed window the user sized") << frame << QPoint() << QSize(600, 300);
        QTest::newRow("an unframed window moved and sized") << QMargins() << QPoint(300, 200) << QSize(520, 240);
    }
    void userGeometryIsKept()
    {
        QFETCH(QMargins, frame);
        QFETCH(QPoint, moveTo);
        QFETCH(QSize, sizeTo);
        Form form(true);
        StandInWm wm(form);
        QVERIFY(Show(form));
        if (!frame.isNull())
            wm.Frame(frame, WmSpot(0));
        QTRY_VERIFY2(PlacedFor(form, frame, true, {}), qPrintable(Geometry(form)));
        // Past every wait of the placing (an unframed window stays ready for a
        // late frame; none comes here).
        QTest::qWait(AllWaitsMs);
        const QPoint at = moveTo.isNull() ? form.pos() : moveTo;
        const QSize size = sizeTo.isValid() ? sizeTo : form.size();
        if (!moveTo.isNull())
            form.move(moveTo);
        if (sizeTo.isValid())
            form.resize(sizeTo);
        // Long enough for any look of the placing's own to have come and gone.
        QTest::qWait(AllWaitsMs);
        QCOMPARE(form.pos(), at);
        QCOMPARE(form.size(), size);
    }

    // An unframed window is the user's to move, and still waits for a frame:
    // a window manager slow to frame it gets it placed for its frame.
    void lateFrameAfterTheWaitIsActedOn()
    {
        Form form(true);
        StandInWm wm(form);
        QVERIFY(Show(form));
        QTRY_VERIFY2(PlacedFor(form, {}, true, {}), qPrintable(Geometry(form)));
        QTest::qWait(Waits.frameMs + 100);
        // A move of the unframed window is kept...
        form.move(WmSpot(2));
        QTest::qWait(AllWaitsMs);
        QCOMPARE(form.pos(), WmSpot(2));
        // ...and a frame that turns up is still placed for.
        const QMargins frame(4, 25, 4, 4);
        wm.Frame(frame, WmSpot(3));
        QTRY_VERIFY2(PlacedFor(form, frame, true, {}), qPrintable(Geometry(form)));
        CHECK_LEFT_TO_THE_USER(form);
    }

    void pressEndsPlacing_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("ends");
        QTest::newRow("a click on one of its controls") << "click" << true;
        QTest::newRow("a key in the window") << "key" << true;
        QTest::newRow("a key in another window") << "other" << false;
    }
    void pressEndsPlacing()
    {
        QFETCH(QString, press);
        QFETCH(bool, ends);
        Form form(true);
        StandInWm wm(form);
        QVERIFY(Show(form));
        QWidget other;
        if (press == "click") {
            ClickOn(form.button);
        } else if (press == "key") {
            KeyIn(form, Qt::Key_A);
        } else {
            other.setGeometry(0, 0, 100, 100);
            QVERIFY(Show(other));
            KeyIn(other, Qt::Key_A);
        }
        // The frame comes after the press: only a window still placing is
        // sized and centred for it.
        const QSize before = form.size();
        const QMargins frame(7, 30, 3, 11);
        wm.Frame(frame, WmSpot(0));
        if (ends) {
            QTest::qWait(AllWaitsMs);
            QCOMPARE(form.pos(), WmSpot(0));
            QCOMPARE(form.size(), before);
        } else {
            QTRY_VERIFY2(PlacedFor(form, frame, true, {}), qPrintable(Geometry(form)));
            CHECK_LEFT_TO_THE_USER(form);
        }
    }

    void insistingWindowManagerWins()
    {
        Form form(true);
        StandInWm wm(form);
        QVERIFY(Show(form));
        const QMargins frame(7, 30, 3, 11);
        InsistingWm insisting(form, WmSpot(0));
        wm.Frame(frame, WmSpot(0));
        // The program puts the window back in the centre a bounded number of
        // times, then leaves it where the window manager wants it.
        QTRY_VERIFY(insisting.movedAway > 1);
        QTest::qWait(AllWaitsMs);
        const int fights = insisting.movedAway;
        QTest::qWait(AllWaitsMs);
        QCOMPARE(insisting.movedAway, fights);
        QCOMPARE(form.pos(), WmSpot(0));
        QVERIFY2(fights <= WindowPlacement::MaxAttempts, qPrintable(QString::number(fights)));
    }
};

FORM_TEST_MAIN(TestPlacement)
#include "test_placement.moc"
