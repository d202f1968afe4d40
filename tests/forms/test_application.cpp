// SPDX-License-Identifier: MIT
// The application object: its title, the backstop for errors that slip past
// a handler's guard, and the desktop's font given back once the message loop
// runs.
#include "Application.h"
#include "Exceptions.h"
#include "FormTest.h"
#include "Fixture.h"

#include <QFontDatabase>
#include <QScopeGuard>
#include <QTimer>

namespace {

// An object whose event handling fails past every handler's guard.
class Unguarded : public QObject {
public:
    explicit Unguarded(int kind) : kind_(kind) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            Fail(kind_, "unguarded");
        return QObject::event(e);
    }

private:
    int kind_;
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("a plain name stays") << "/usr/bin/mixsum" << "mixsum";
        QTest::newRow("cut at the first dot, the rest lower case") << "MIXSUM.BIN" << "Mixsum";
        QTest::newRow("only the first dot counts") << "dir.d/MixProd.tar.gz" << "Mixprod";
        QTest::newRow("the first character keeps its case") << "mIXSUM" << "mixsum";
        QTest::newRow("non-ASCII letters are lowered too") << "ÄÖÜ" << "Äöü";
        QTest::newRow("a name that starts with a dot has no title") << "/opt/.mixsum" << "";
        QTest::newRow("one character stays as it is") << "M.exe" << "M";
    }
    void titleFromExecutable()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TitleFromExecutable(path), title);
    }

    void applicationNameTowardTheDesktop()
    {
        QCOMPARE(Application->Title(), TitleFromExecutable(QCoreApplication::applicationFilePath()));
        QCOMPARE(QCoreApplication::applicationName(), Application->Title());
        QCOMPARE(QGuiApplication::desktopFileName(), Application->Title());
    }

    void theBackstopCatchesWhatSlipsPast_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one of ours") << 0 << "unguarded.";
        QTest::newRow("anything else") << 2 << "unknown error.";
    }
    void theBackstopCatchesWhatSlipsPast()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QWidget window;
        QVERIFY(ShowActive(&window));
        Unguarded target(kind);
        const auto seen = WithModalBoxes([&] {
            QEvent e(QEvent::User);
            QCoreApplication::sendEvent(&target, &e);
        });
        CHECK_ERROR_BOX(seen, shown);
    }

    // Last: it changes the application's font for whatever comes after. The
    // form is built in the stand-in font; once the message loop runs, the
    // desktop's font is back, so an error box reads in the user's font.
    void runGivesTheDesktopFontBackForTheErrorBox()
    {
        const QFont standIn = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(standIn); });
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QVERIFY2(standIn.families() != desktop.families(), "the desktop font is the stand-in: nothing to tell apart");
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCOMPARE(Application->Run(), 0);
        QCOMPARE(QApplication::font().families(), desktop.families());
        QCOMPARE(QApplication::font().pointSizeF(), desktop.pointSizeF());
    }
};

FORM_TEST_MAIN(TestApplication)
#include "test_application.moc"
