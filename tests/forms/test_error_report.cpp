// SPDX-License-Identifier: MIT
// The default error report: an error ends its handler and is shown in a box
// that belongs to the handler's form; one raised while a press is under way
// waits for the press to be over.
#include "Application.h"
#include "ErrorReport.h"
#include "Events.h"
#include "Exceptions.h"
#include "FormTest.h"
#include "ProcessStats.h"
#include "Fixture.h"
#include "TButton.h"
#include "TEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void errorReport_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a full stop is appended") << 0 << "0 による除算" << "0 による除算.";
        QTest::newRow("after half-width katakana too") << 0 << "整数のｵｰﾊﾞｰﾌﾛｰ" << "整数のｵｰﾊﾞｰﾌﾛｰ.";
        QTest::newRow("not after a full stop") << 0 << "done." << "done.";
        QTest::newRow("not after a blank") << 0 << "trailing " << "trailing ";
        QTest::newRow("after a colon (above 0x2E)") << 0 << "a:" << "a:.";
        QTest::newRow("an empty message stays empty") << 0 << "" << "";
        QTest::newRow("a C++ library error shows its what()") << 1 << "vector" << "vector.";
        QTest::newRow("anything else thrown is still reported") << 2 << "" << "unknown error.";
    }
    void errorReport()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QWidget window;
        QVERIFY(ShowActive(&window));
        // The failure comes from a call, as it does in a real handler, so the
        // rest of the handler is code that could run.
        bool rest = false;
        const auto seen = WithModalBoxes([&] {
            HandleEvent([&] {
                Fail(kind, message.toStdString());
                rest = true;
            });
        });
        QVERIFY(!rest);
        CHECK_ERROR_BOX(seen, shown);
        // The loop goes on, with the window active again.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    void anErrorInAnExitHandlerWaitsForThePress()
    {
        Fixture form;
        ConnectEvent(form.Box, &TEdit::Exit, &form, &Fixture::BoxExit);
        QVERIFY(ShowActive(&form));
        form.Box->setFocus(Qt::TabFocusReason);
        // Pressing the button moves the focus and runs the failing exit
        // handler; the box opens once the press is over.
        bool held = false;
        bool openedWhileHeld = false;
        int opened = 0;
        const auto seen = WithModalBoxes(
            [&] {
                held = true;
                QTest::mousePress(form.Push, Qt::LeftButton);
                QTest::qWait(100);
                held = false;
                QTest::mouseRelease(form.Push, Qt::LeftButton);
                // The box opens after the release, some time later on a busy
                // machine: waited for, then no second one.
                QTRY_COMPARE(opened, 1);
                QTRY_VERIFY(QApplication::activeModalWidget() == nullptr && !form.Push->isDown());
                QTest::qWait(100);
            },
            [&](QMessageBox*) {
                ++opened;
                openedWhileHeld = held;
            });
        CHECK_ERROR_BOX(seen, "exit failed.");
        QVERIFY(!openedWhileHeld);
        QVERIFY(!form.Push->isDown());
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        QCOMPARE(QApplication::focusWidget(), form.Push);
    }

    void aDeferredReportGoesWithItsForm()
    {
        auto form = std::make_unique<Fixture>();
        Fixture other;
        QVERIFY(ShowActive(&other));
        QVERIFY(ShowActive(form.get()));
        QStringList opened;
        WithModalBoxes(
            [&] {
                {
                    DeferErrorReports deferred;
                    ReportError(EConvertError("gone"), form.get());
                    ReportError(EConvertError("still here"), &other);
                }
                form.reset(); // before control is back in the event loop
                QTRY_COMPARE(opened.size(), 1);
                QTest::qWait(100);
            },
            [&](QMessageBox* box) { opened << box->text(); });
        // The report queued behind the gone form's is shown all the same.
        QCOMPARE(opened, QStringList{"still here."});
    }

    void aPressHeldForLongIsNotWaitedForEver()
    {
        Fixture form;
        QVERIFY(ShowActive(&form));
        form.Push->setDown(true); // a button held down, and never let go
        QElapsedTimer held;
        qint64 openedAfter = -1;
        const auto seen = WithModalBoxes(
            [&] {
                held.start();
                {
                    DeferErrorReports deferred;
                    ReportError(EConvertError("held"), &form);
                }
                QTRY_VERIFY_WITH_TIMEOUT(openedAfter >= 0, 10000);
            },
            [&](QMessageBox*) { openedAfter = held.elapsed(); });
        CHECK_ERROR_BOX(seen, "held.");
        // About two seconds: long after a real press is over, well before never.
        QVERIFY2(openedAfter >= 1500 && openedAfter < 8000, qPrintable(QString::number(openedAfter)));
        form.Push->setDown(false);
    }

    void deferredReportsOpenOneAtATimeInTheirOrder()
    {
        Fixture form;
        QVERIFY(ShowActive(&form));
        int opened = 0;
        const auto seen = WithModalBoxes(
            [&] {
                {
                    DeferErrorReports deferred;
                    ReportError(EConvertError("first"), &form);
                    ReportError(EConvertError("second"), &form);
                }
                QTRY_COMPARE(opened, 2);
                QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
                QTest::qWait(200);
            },
            [&](QMessageBox*) { ++opened; });
        QCOMPARE(int(seen.size()), 2);
        QCOMPARE(seen[0].text, QStringLiteral("first."));
        QCOMPARE(seen[1].text, QStringLiteral("second."));
        // With nothing left to report, nothing keeps running: the program
        // idles (a spinning wait would take most of a core).
        const qint64 before = CpuMilliseconds();
        QTest::qWait(500);
        const qint64 cpuMs = CpuMilliseconds() - before;
        QVERIFY2(cpuMs < 50, qPrintable(QString::number(cpuMs)));
    }

    void aReportDeferredWhileABoxIsOpenWaitsForIt()
    {
        Fixture form;
        QVERIFY(ShowActive(&form));
        bool stacked = false;
        int opened = 0;
        const auto seen = WithModalBoxes(
            [&] {
                {
                    DeferErrorReports deferred;
                    ReportError(EConvertError("first"), &form);
                }
                QTRY_COMPARE(opened, 2);
                QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            },
            [&](QMessageBox* box) {
                if (++opened > 1)
                    return;
                {
                    DeferErrorReports deferred;
                    ReportError(EConvertError("later"), &form);
                }
                // Not opened over the first box, but after it.
                QTest::qWait(100);
                stacked = QApplication::activeModalWidget() != box;
            });
        QVERIFY(!stacked);
        QCOMPARE(int(seen.size()), 2);
        QCOMPARE(seen[0].text, QStringLiteral("first."));
        QCOMPARE(seen[1].text, QStringLiteral("later."));
    }

    void theBoxBelongsToTheFormWhoseHandlerFailed()
    {
        Fixture form;
        ConnectEvent(form.Push, &TButton::clicked, &form, &Fixture::PushClick);
        QVERIFY(ShowActive(&form));
        form.Box->setFocus(Qt::TabFocusReason);
        // In a burst of presses the handler can run while another window, or
        // none, is active.
        QWidget other;
        QVERIFY(ShowActive(&other));
        const auto seen = WithModalBoxes([&] { form.Push->click(); });
        CHECK_ERROR_BOX(seen, "click failed.");
        QCOMPARE(seen[0].owner, &form);
        // After OK the form has the keyboard again, where its focus was.
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        QCOMPARE(QApplication::focusWidget(), form.Box);
    }

    // A button held down by the keyboard is a press too: the report waits for
    // the key to come up, and opens as soon as it has, not at the fallback.
    void aReportWaitsForAKeyHeldOnAButton()
    {
        Fixture form;
        QVERIFY(ShowActive(&form));
        form.Push->setFocus(Qt::TabFocusReason);
        QTest::keyPress(form.Push, Qt::Key_Space);
        QVERIFY(form.Push->isDown());
        QElapsedTimer sinceRelease;
        qint64 openedAfter = -1;
        bool openedWhileHeld = false;
        const auto seen = WithModalBoxes(
            [&] {
                {
                    DeferErrorReports deferred;
                    ReportError(EConvertError("held by a key"), &form);
                }
                QTest::qWait(300);
                QTest::keyRelease(form.Push, Qt::Key_Space);
                sinceRelease.start();
                QTRY_VERIFY(openedAfter >= 0);
            },
            [&](QMessageBox*) {
                openedAfter = sinceRelease.isValid() ? sinceRelease.elapsed() : 0;
                openedWhileHeld = !sinceRelease.isValid();
            });
        CHECK_ERROR_BOX(seen, "held by a key.");
        QVERIFY(!openedWhileHeld);
        QVERIFY2(openedAfter < 1000, qPrintable(QString::number(openedAfter)));
    }

    // After OK the focus is where it was when the box opened, even if
    // something moved the form's focus while the box was up.
    void theFocusComesBackWhereItWas()
    {
        Fixture form;
        QVERIFY(ShowActive(&form));
        form.Box->setFocus(Qt::TabFocusReason);
        const auto seen = WithModalBoxes([&] { ReportError(EConvertError("x"), &form); },
                                         [&](QMessageBox*) { form.Push->setFocus(Qt::OtherFocusReason); });
        CHECK_ERROR_BOX(seen, "x.");
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        QCOMPARE(QApplication::focusWidget(), form.Box);
    }

    // A press on a box, not a button, is waited for too: the mouse is down
    // until the release comes.
    void aPressOnABoxIsWaitedForAsOnAButton()
    {
        Fixture form;
        auto* second = new TEdit(&form);
        second->setGeometry(400, 150, 60, 23);
        ConnectEvent(form.Box, &TEdit::Exit, &form, &Fixture::BoxExit);
        QVERIFY(ShowActive(&form));
        form.Box->setFocus(Qt::TabFocusReason);
        QWindow* window = form.windowHandle();
        const QPoint onSecond = second->mapTo(&form, second->rect().center());
        bool held = false;
        bool openedWhileHeld = false;
        int opened = 0;
        const auto seen = WithModalBoxes(
            [&] {
                held = true;
                QTest::mousePress(window, Qt::LeftButton, {}, onSecond);
                QTest::qWait(200);
                held = false;
                QTest::mouseRelease(window, Qt::LeftButton, {}, onSecond);
                QTRY_COMPARE(opened, 1);
                QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
                QTest::qWait(100);
            },
            [&](QMessageBox*) {
                ++opened;
                openedWhileHeld = held;
            });
        CHECK_ERROR_BOX(seen, "exit failed.");
        QVERIFY(!openedWhileHeld);
    }

    // The form a box belongs to can go while the box is open, deleted at
    // once or later from a timer: the box goes with it, once, and the report
    // returns to a loop that goes on.
    void aBoxGoesWithItsFormIfTheFormGoesFirst_data()
    {
        QTest::addColumn<bool>("later");
        QTest::newRow("deleted from a timer") << false;
        QTest::newRow("deleteLater from a timer") << true;
    }
    void aBoxGoesWithItsFormIfTheFormGoesFirst()
    {
        QFETCH(bool, later);
        QPointer<Fixture> form = new Fixture;
        QVERIFY(ShowActive(form));
        QPointer<QMessageBox> box;
        QTimer owner;
        owner.setInterval(10);
        connect(&owner, &QTimer::timeout, [&] {
            auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!open || !open->isVisible() || !form)
                return;
            box = open;
            owner.stop();
            if (later)
                form->deleteLater();
            else
                delete form.data();
        });
        owner.start();
        ReportError(EConvertError("gone with its form"), form);
        QVERIFY(!owner.isActive()); // the box was open when its form went
        QTRY_VERIFY(!form);
        QVERIFY(!box);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The program goes on: the next report opens and closes as ever.
        Fixture next;
        QVERIFY(ShowActive(&next));
        const auto seen = WithModalBoxes([&] { ReportError(EConvertError("next"), &next); });
        CHECK_ERROR_BOX(seen, "next.");
    }

    // A report of no form's, while no window is active, still has an owner
    // to come back to: a window of the program that is open.
    void aReportOfNoFormsBelongsToAnOpenWindow()
    {
        Fixture form;
        QVERIFY(ShowActive(&form));
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(QApplication::activeWindow(), nullptr);
        const auto seen = WithModalBoxes([&] { ReportError(EConvertError("x")); });
        CHECK_ERROR_BOX(seen, "x.");
        QCOMPARE(seen[0].owner, &form);
    }
};

FORM_TEST_MAIN(TestErrorReport)
#include "test_error_report.moc"
