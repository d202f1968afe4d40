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

using Phase = WindowPlacement::Phase;

namespace {

// A form as a description leaves it: 488 x 193 outside, one control.
class Form : public TForm {
public:
    explicit Form(bool centred)
    {
        setWindowTitle(QStringLiteral("placement"));
        resize(488, 193);
        SetPosition(centred ? QStringLiteral("poScreenCenter") : QStringLiteral("poDesigned"));
        button = new QPushButton(QStringLiteral("OK"), this);
        button->setGeometry(8, 8, 75, 25);
        Loaded();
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
        // A third of the window's smaller side (193) is still a frame.
        const QMargins third(64, 64, 64, 64);
        QTest::newRow("a thin frame") << true << none << std::vector<Report>{{{1, 1, 1, 1}, true}};
        QTest::newRow("a title bar and uneven borders") << true << none << std::vector<Report>{{{7, 30, 3, 11}, true}};
        QTest::newRow("a frame a third of the window deep") << true << none << std::vector<Report>{{third, true}};
        QTest::newRow("not centred: where the window manager put it")
            << false << none << std::vector<Report>{{{7, 30, 3, 11}, true}};
        QTest::newRow("nonsense while reparenting, then the frame")
            << true << none
            << std::vector<Report>{{{-1, -22, 0, 0}, false}, {{0, 0, 0, -1}, false}, {{7, 30, 3, 11}, true}};
        QTest::newRow("a side deeper than a third is nonsense")
            << true << none << std::vector<Report>{{{1, 65, 1, 1}, false}, {{7, 30, 3, 11}, true}};
        QTest::newRow("nonsense from the show on")
            << true << QMargins(0, -30, 0, 0) << std::vector<Report>{{{7, 30, 3, 11}, true}};
        // The frame wait is over meanwhile: a window with a frame coming is not
        // a window without one.
        QTest::newRow("reparenting outlasts the frame wait")
            << true << none
            << std::vector<Report>{{{-1, -22, 0, 0}, false},
                                   {{7, 30, 3, 11}, true, WindowPlacement::FrameWaitMs + 100}};
        // On a busy machine the window manager can frame the window after the
        // wait: the window is placed for no frame first, then for the frame.
        QTest::newRow("framed only after the frame wait")
            << true << none << std::vector<Report>{{{1, 1, 26, 5}, true, WindowPlacement::FrameWaitMs + 100}};
        QTest::newRow("framed after the wait, not centred")
            << false << none << std::vector<Report>{{{1, 1, 26, 5}, true, WindowPlacement::FrameWaitMs + 100}};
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
        QCOMPARE(form.Placement().CurrentPhase(), Phase::Placing);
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
                QCOMPARE(form.Placement().CurrentPhase(), Phase::Placing);
                continue;
            }
            QTRY_COMPARE(form.Placement().CurrentPhase(), Phase::Settling);
        }
        QTRY_COMPARE(form.Placement().CurrentPhase(), Phase::Done);
        QCOMPARE(form.size(), form.ClientSizeFor(wm.frame()));
        if (centred)
            QVERIFY2(Centred(form, wm.frame()), qPrintable(Geometry(form)));
        else
            QCOMPARE(form.pos(), WmSpot(int(reports.size()) - 1));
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
        QTRY_COMPARE(form.Placement().CurrentPhase(), Phase::Settling);
        if (moved) {
            form.move(WmSpot(1));
            Pause();
            QVERIFY2(Centred(form, frame), qPrintable(Geometry(form)));
        } else {
            wm.Reframe(frame);
        }
        QTRY_COMPARE(form.Placement().CurrentPhase(), Phase::Done);
        QCOMPARE(form.size(), form.ClientSizeFor(frame));
        QVERIFY2(Centred(form, frame), qPrintable(Geometry(form)));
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
        QTRY_COMPARE(form.Placement().CurrentPhase(), Phase::Unframed);
        // A coarse timer, as Qt's are unless asked otherwise, may fire up to
        // 5 % early.
        QVERIFY2(sinceShown.elapsed() >= WindowPlacement::FrameWaitMs * 95 / 100,
                 qPrintable(QString::number(sinceShown.elapsed())));
        QCOMPARE(form.size(), form.ClientSizeFor({}));
        QVERIFY2(Centred(form, {}), qPrintable(Geometry(form)));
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
        // An unframed window stays ready for a late frame; none comes here.
        const Phase atRest = frame.isNull() ? Phase::Unframed : Phase::Done;
        QTRY_COMPARE(form.Placement().CurrentPhase(), atRest);
        QVERIFY2(Centred(form, frame), qPrintable(Geometry(form)));
        const QPoint at = moveTo.isNull() ? form.pos() : moveTo;
        const QSize size = sizeTo.isValid() ? sizeTo : form.size();
        if (!moveTo.isNull())
            form.move(moveTo);
        if (sizeTo.isValid())
            form.resize(sizeTo);
        // Long enough for any look of the placing's own to have come and gone.
        QTest::qWait(WindowPlacement::SettleMs + 100);
        QCOMPARE(form.pos(), at);
        QCOMPARE(form.size(), size);
        QCOMPARE(form.Placement().CurrentPhase(), atRest);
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
            QTest::mouseClick(form.button, Qt::LeftButton);
        } else if (press == "key") {
            QTest::keyClick(&form, Qt::Key_A);
        } else {
            other.setGeometry(0, 0, 100, 100);
            QVERIFY(Show(other));
            QTest::keyClick(&other, Qt::Key_A);
        }
        QCOMPARE(form.Placement().CurrentPhase() == Phase::Done, ends);
        // The frame comes after the press: only a window still placing is
        // sized and centred for it.
        const QSize before = form.size();
        const QMargins frame(7, 30, 3, 11);
        wm.Frame(frame, WmSpot(0));
        if (ends) {
            QTest::qWait(WindowPlacement::SettleMs + 100);
            QCOMPARE(form.pos(), WmSpot(0));
            QCOMPARE(form.size(), before);
        } else {
            QTRY_COMPARE(form.Placement().CurrentPhase(), Phase::Done);
            QCOMPARE(form.size(), form.ClientSizeFor(frame));
            QVERIFY2(Centred(form, frame), qPrintable(Geometry(form)));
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
        QTRY_COMPARE(form.Placement().CurrentPhase(), Phase::Done);
        QTest::qWait(WindowPlacement::SettleMs + 100);
        QCOMPARE(form.pos(), WmSpot(0));
        QVERIFY2(insisting.movedAway > 1 && insisting.movedAway <= WindowPlacement::MaxAttempts,
                 qPrintable(QString::number(insisting.movedAway)));
    }
};

FORM_TEST_MAIN(TestPlacement)
#include "test_placement.moc"
