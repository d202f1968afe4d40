// SPDX-License-Identifier: MIT
// The form framework: application title, error report, scaling of a form
// description to the screen, and the close button's drawing.
#include "Application.h"
#include "ErrorBox.h"
#include "ErrorReport.h"
#include "Events.h"
#include "Exceptions.h"
#include "FormTest.h"
#include "TBitBtn.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TRadioGroup.h"
#include "TShape.h"
#include "ui_ScaleFixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QScrollArea>
#include <QScreen>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <ctime>
#include <memory>
#include <utility>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <stdexcept>

// Throws what a handler can meet: one of ours, a library error, or anything else.
[[gnu::noinline]] void Fail(int kind, const std::string& message)
{
    if (kind == 0)
        throw EConvertError(message);
    if (kind == 1)
        throw std::out_of_range(message);
    if (kind == 2)
        throw 42;
}

// A form description of the same kinds of control as the programs', with one
// control that has a font of its own.
class Fixture : public TForm, public Ui::ScaleFixture {
public:
    explicit Fixture(const QString& family = {})
    {
        setupUi(this);
        if (!family.isEmpty()) {
            QFont f = font();
            f.setFamilies({family});
            setFont(f);
        }
        Loaded();
    }

    // Handlers that fail, connected by the tests that need them.
    void BoxExit(QObject*) { Fail(0, "exit failed"); }
    void PushClick(QObject*) { Fail(0, "click failed"); }
};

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

// A palette of the style's with the roles the forms paint in replaced: the
// window and its text, the buttons and theirs, the disabled caption.
QPalette Scheme(QColor window, QColor text, QColor button, QColor buttonText, QColor disabledText)
{
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, buttonText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return p;
}

// Where the close glyph's parts and the face between them lie, in its 18 x 18
// logical pixels.
const QPoint GlyphFrame[] = {{1, 1}, {1, 9}, {10, 14}, {6, 10}};
const QPoint GlyphDoor[] = {{2, 2}, {4, 5}, {5, 12}};
const QPoint GlyphArrow[] = {{13, 5}, {10, 8}, {16, 9}};
const QPoint GlyphFace[] = {{0, 0}, {8, 3}, {15, 2}, {15, 16}};

// The pixel of an image at dpr that covers the middle of logical pixel p.
QColor At(const QImage& image, QPoint p)
{
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(int((p.x() + 0.5) * dpr), int((p.y() + 0.5) * dpr));
}

// The form as painted, its shapes in the window text's colour or their own
// brush's, and each part of the close glyph at 3:1 or more against the
// button's face. On the first failure the calling test ends.
void CheckColours(const QImage& image, const QWidget* form, const QPalette& palette)
{
    const qreal dpr = image.devicePixelRatio();
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    for (const TShape* shape : form->findChildren<TShape*>()) {
        const QRect r(shape->mapTo(form, QPoint(0, 0)), shape->size());
        const QRect device(QPoint(qRound(r.x() * dpr), qRound(r.y() * dpr)),
                           QSize(qRound(r.width() * dpr), qRound(r.height() * dpr)));
        const int edge = qRound(dpr); // the pen is a logical pixel
        const QColor brush = shape->BrushColor() == QColor(Qt::black) ? text : shape->BrushColor();
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x) {
                const bool pen = x < device.left() + edge || x > device.right() - edge ||
                                 y < device.top() + edge || y > device.bottom() - edge;
                const QColor want = pen ? text : brush;
                if (image.pixelColor(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("%1 at device pixel %2,%3 is %4, expected %5")
                                         .arg(shape->objectName()).arg(x).arg(y)
                                         .arg(image.pixelColor(x, y).name(), want.name())));
            }
    }
    const auto* close = form->findChild<TBitBtn*>("Close");
    const QPoint origin = close->mapTo(form, close->GlyphRect().topLeft());
    const QColor button = palette.color(QPalette::Active, QPalette::Button);
    const QColor buttonText = palette.color(QPalette::Active, QPalette::ButtonText);
    auto check = [&](const char* part, const auto& points) {
        const QColor colour = At(image, origin + points[0]);
        for (const QPoint& p : points)
            QCOMPARE(At(image, origin + p), colour); // one colour a part
        QVERIFY2(ContrastRatio(colour, button) >= 3,
                 qPrintable(QStringLiteral("%1 %2 on %3").arg(part, colour.name(), button.name())));
        for (const QPoint& p : GlyphFace) {
            const QColor face = At(image, origin + p);
            QVERIFY2(ContrastRatio(colour, face) >= 3,
                     qPrintable(QStringLiteral("%1 %2 on the face's %3").arg(part, colour.name(), face.name())));
        }
    };
    STOP_AT_FAILURE(check("frame", GlyphFrame));
    STOP_AT_FAILURE(check("door", GlyphDoor));
    STOP_AT_FAILURE(check("arrow", GlyphArrow));
    // The lines are the button text's colour, softened towards the face.
    const QColor frame = At(image, origin + GlyphFrame[0]);
    QVERIFY(ContrastRatio(frame, buttonText) < ContrastRatio(frame, button));
    // The disabled twin is in the disabled caption's colour.
    QCOMPARE(At(close->DisabledGlyph().toImage(), GlyphFrame[0]),
             palette.color(QPalette::Disabled, QPalette::ButtonText));
}

// Counts the paint events of some widgets from its construction on.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QList<QWidget*>& widgets)
    {
        for (QWidget* w : widgets) {
            paints_[w] = 0;
            w->installEventFilter(this);
        }
    }
    bool AllPainted() const
    {
        return std::all_of(paints_.begin(), paints_.end(), [](int n) { return n > 0; });
    }
    QString Unpainted() const
    {
        QStringList names;
        for (auto it = paints_.begin(); it != paints_.end(); ++it)
            if (!it.value())
                names << it.key()->objectName();
        return QStringLiteral("not painted again: ") + names.join(u' ');
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paints_.contains(watched))
            ++paints_[watched];
        return false;
    }

private:
    QHash<QObject*, int> paints_;
};

class TestForms : public QObject {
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

    // Where the program may connect to the session bus on a thread of its own:
    // only where libdbus need not fork to start dbus-launch.
    void sessionBusAddressKnown_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("bus"); // what XDG_RUNTIME_DIR holds as "bus"
        QTest::addColumn<bool>("known");
        QTest::newRow("an address in the environment") << QByteArray("unix:path=/nonexistent/bus") << "" << true;
        QTest::newRow("an address to autolaunch") << QByteArray("autolaunch:") << "socket" << false;
        QTest::newRow("the runtime folder's socket") << QByteArray() << "socket" << true;
        QTest::newRow("a file that is no socket") << QByteArray() << "file" << false;
        QTest::newRow("no bus in the runtime folder") << QByteArray() << "" << false;
        QTest::newRow("no runtime folder") << QByteArray() << "unset" << false;
    }
    void sessionBusAddressKnown()
    {
        QFETCH(QByteArray, address);
        QFETCH(QString, bus);
        QFETCH(bool, known);
        const QByteArray oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const bool hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            hadAddress ? qputenv("DBUS_SESSION_BUS_ADDRESS", oldAddress) : qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            hadRuntime ? qputenv("XDG_RUNTIME_DIR", oldRuntime) : qunsetenv("XDG_RUNTIME_DIR");
        });
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString busPath = runtime.filePath(QStringLiteral("bus"));
        const QByteArray path = QFile::encodeName(busPath);
        int listening = -1;
        const auto closeSocket = qScopeGuard([&] {
            if (listening >= 0)
                ::close(listening);
        });
        if (bus == u"socket") {
            listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(listening >= 0);
            sockaddr_un where = {};
            where.sun_family = AF_UNIX;
            QVERIFY(size_t(path.size()) < sizeof where.sun_path);
            std::copy(path.begin(), path.end(), where.sun_path);
            QCOMPARE(::bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
        } else if (bus == u"file") {
            QFile file(busPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (address.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        if (bus == u"unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SessionBusAddressKnown(), known);
    }

    void applicationNameTowardTheDesktop()
    {
        QCOMPARE(Application->Title(), TitleFromExecutable(QCoreApplication::applicationFilePath()));
        QCOMPARE(QCoreApplication::applicationName(), Application->Title());
        QCOMPARE(QGuiApplication::desktopFileName(), Application->Title());
    }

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

    void errorBoxCopiesCaptionAndText()
    {
        QWidget window;
        QVERIFY(ShowActive(&window));
        QGuiApplication::clipboard()->clear();
        QString copied;
        Qt::TextFormat format = Qt::AutoText;
        WithModalBoxes([] { ReportError(EDivByZero()); },
                       [&](QMessageBox* box) {
                           QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
                           copied = QGuiApplication::clipboard()->text();
                           format = box->textFormat();
                       });
        // A box's text comes from what the user typed: it is never read as markup.
        QCOMPARE(format, Qt::PlainText);
        const QString rule = "---------------------------\n";
        QCOMPARE(copied, rule + Application->Title() + "\n" + rule + "0 による除算.\n" + rule + "OK   \n" + rule);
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
        const auto seen = WithModalBoxes(
            [&] {
                held = true;
                QTest::mousePress(form.Push, Qt::LeftButton);
                QTest::qWait(100);
                held = false;
                QTest::mouseRelease(form.Push, Qt::LeftButton);
                QTRY_VERIFY(QApplication::activeModalWidget() == nullptr && !form.Push->isDown());
                QTest::qWait(100);
            },
            [&](QMessageBox*) { openedWhileHeld = held; });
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
        const auto seen = WithModalBoxes([&] {
            {
                DeferErrorReports deferred;
                ReportError(EConvertError("first"), &form);
                ReportError(EConvertError("second"), &form);
            }
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            QTest::qWait(200);
        });
        QCOMPARE(int(seen.size()), 2);
        QCOMPARE(seen[0].text, QStringLiteral("first."));
        QCOMPARE(seen[1].text, QStringLiteral("second."));
        // With nothing left to report, nothing keeps polling: the program
        // idles (a spinning poll would take most of a core).
        const std::clock_t before = std::clock();
        QTest::qWait(500);
        const long cpuMs = long((std::clock() - before) * 1000 / CLOCKS_PER_SEC);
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

    void aLongMessageScrollsInsideTheScreen()
    {
        QWidget window;
        QVERIFY(ShowActive(&window));
        const QString text = u'\'' + QString(2036, QChar(0x4E00)) + QStringLiteral("' は整数ではありません.");
        QRect boxRect, okRect, okInBox, iconRect, scrollRect, labelRect;
        QString copied;
        int viewportWidth = 0, scrollRange = 0, lineHeight = 0;
        bool wrapped = false;
        QWidget* focusAfterTab = nullptr;
        QAbstractButton* okButton = nullptr;
        const auto seen = WithModalBoxes([&] { ReportError(EConvertError(text.chopped(1).toStdString())); },
                                         [&](QMessageBox* box) {
                                             // As laid out once shown, not as first shown.
                                             QTest::qWait(50);
                                             boxRect = box->geometry();
                                             lineHeight = box->fontMetrics().height();
                                             okButton = box->button(QMessageBox::Ok);
                                             okRect = QRect(okButton->mapToGlobal(QPoint(0, 0)), okButton->size());
                                             okInBox = QRect(okButton->mapTo(box, QPoint(0, 0)), okButton->size());
                                             for (QLabel* l : box->findChildren<QLabel*>())
                                                 if (!l->pixmap().isNull())
                                                     iconRect = QRect(l->mapTo(box, QPoint(0, 0)), l->size());
                                             if (auto* scroller = box->findChild<QScrollArea*>()) {
                                                 scrollRect = QRect(scroller->mapTo(box, QPoint(0, 0)), scroller->size());
                                                 viewportWidth = scroller->viewport()->width();
                                                 scrollRange = scroller->verticalScrollBar()->maximum();
                                             }
                                             if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                                                 labelRect = label->geometry();
                                                 wrapped = label->wordWrap();
                                             }
                                             QTest::keyClick(box, Qt::Key_Tab);
                                             focusAfterTab = QApplication::focusWidget();
                                             QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
                                             copied = QGuiApplication::clipboard()->text();
                                         });
        CHECK_ERROR_BOX(seen, text);
        const QRect area = window.screen()->availableGeometry();
        QVERIFY2(area.contains(boxRect), qPrintable(QStringLiteral("box %1x%2 at %3,%4")
                                                        .arg(boxRect.width()).arg(boxRect.height())
                                                        .arg(boxRect.x()).arg(boxRect.y())));
        QVERIFY(area.contains(okRect));
        // At the design resolution the text is too long for the screen (on a
        // denser one it may fit, and the box is as QMessageBox makes it).
        if (window.logicalDpiY() == 120 && window.devicePixelRatioF() == 1)
            QVERIFY(!scrollRect.isEmpty());
        if (scrollRect.isEmpty())
            return;
        // Room above it for the window manager's title bar.
        QVERIFY2(boxRect.top() - area.top() >= lineHeight,
                 qPrintable(QStringLiteral("box top %1, screen top %2").arg(boxRect.top()).arg(area.top())));
        // The text scrolls in an area of its own, beside the icon, wrapped to
        // the area's width and as high as the box leaves it.
        QVERIFY(scrollRect.height() > 4 * lineHeight);
        QVERIFY(!scrollRect.intersects(iconRect));
        QVERIFY(!scrollRect.intersects(okInBox));
        QVERIFY(wrapped);
        QVERIFY2(labelRect.width() <= viewportWidth,
                 qPrintable(QStringLiteral("text %1 wide in %2").arg(labelRect.width()).arg(viewportWidth)));
        QVERIFY(labelRect.width() >= viewportWidth - 1); // as wide as the room, not a narrow column
        QVERIFY(scrollRange > 0);
        // Tab stays on OK, so that Enter still closes the box.
        QCOMPARE(focusAfterTab, okButton);
        // Ctrl+C still copies the whole text.
        QVERIFY(copied.contains(text));
    }

    void theErrorBoxClosesWithTheKeysOfItsOneButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space on OK") << int(Qt::Key_Space);
    }

    void theErrorBoxClosesWithTheKeysOfItsOneButton()
    {
        QFETCH(int, key);
        QWidget window;
        QVERIFY(ShowActive(&window));
        bool closed = false;
        WithModalBoxes([&] { ReportError(EConvertError("x")); },
                       [&](QMessageBox* box) {
                           // Once OK has the focus, as it has when the box opens.
                           QAbstractButton* ok = box->button(QMessageBox::Ok);
                           QVERIFY(QTest::qWaitFor([&] { return ok->hasFocus(); }));
                           QTest::keyClick(ok, Qt::Key(key));
                           closed = !box->isVisible();
                       });
        QVERIFY(closed);
    }

    void scalesToTheScreen_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("the form's own font") << QString();
        QTest::newRow("a font with a taller cell") << "DejaVu Sans";
    }
    void scalesToTheScreen()
    {
        QFETCH(QString, family);
        Fixture form(family);
        const int dpi = form.logicalDpiY();
        // Rule 1: the form font in whole pixels, by the screen's resolution.
        const int pixels = (15 * dpi * 2 + 120) / 240;
        QCOMPARE(form.font().pixelSize(), pixels);
        const int m = QFontMetrics(form.font()).height();
        QCOMPARE(form.MeasuredTextHeight(), m);
        if (family.isEmpty() && dpi == 120)
            QCOMPARE(m, 15); // the stand-in font's cell is its pixel size
        auto edge = [m](int v) { return (v * m * 2 + 15) / 30; }; // rounded to nearest
        auto scaled = [&](int l, int t, int w, int h) {
            // No control rounds away: a span keeps at least a pixel.
            const int right = std::max(edge(l + w), edge(l) + 1);
            const int bottom = std::max(edge(t + h), edge(t) + 1);
            return QRect(QPoint(edge(l), edge(t)), QPoint(right - 1, bottom - 1));
        };
        QCOMPARE(form.findChild<QWidget*>("Big")->geometry(), scaled(320, 48, 32, 30));
        QCOMPARE(form.findChild<QWidget*>("Bar")->geometry(), scaled(64, 60, 57, 5));
        QCOMPARE(form.findChild<QWidget*>("Line")->geometry(), scaled(48, 72, 49, 1));
        QCOMPARE(form.findChild<QWidget*>("Group")->geometry(), scaled(136, 32, 57, 65));
        QCOMPARE(form.findChild<QWidget*>("Close")->geometry(), scaled(88, 120, 113, 33));
        QCOMPARE(form.findChild<QWidget*>("Push")->geometry(), scaled(272, 120, 115, 33));
        // An edit box is as high as its font's cell and its border, whatever was stored.
        auto* box = form.findChild<TEdit*>("Box");
        const QRect stored = scaled(16, 48, 41, 23);
        QCOMPARE(box->geometry(), QRect(stored.topLeft(), QSize(stored.width(), m + 8)));
        // A font of its own follows the same ratio.
        QCOMPARE(form.findChild<QWidget*>("Big")->font().pixelSize(), edge(30));
        // The window keeps its stored outer size where the controls stay or
        // shrink, and grows with them where they grow (no frame offscreen).
        QCOMPARE(form.OuterSize(), QSize(488, 193));
        const QSize client = m > 15 ? QSize(edge(488), edge(193)) : QSize(488, 193);
        QCOMPARE(form.ClientSizeFor({}), client);
        // Inside a frame, the stored client area is what the frame leaves.
        const QMargins frame(2, 24, 2, 3);
        QCOMPARE(form.ClientSizeFor(frame), m > 15 ? QSize(edge(484), edge(166)) : QSize(484, 166));
        QVERIFY(ShowActive(&form));
        const QMargins shown = form.windowHandle()->frameMargins();
        const int fw = shown.left() + shown.right(), fh = shown.top() + shown.bottom();
        const QSize inside = m > 15 ? QSize(edge(488 - fw), edge(193 - fh)) : QSize(488 - fw, 193 - fh);
        QCOMPARE(form.frameGeometry().size(), inside.grownBy(shown));
    }

    void scaledNumbersAtCommonResolutions()
    {
        // Spot values at 96 and 144 dpi: 12- and 18-pixel text.
        Fixture form;
        const QRect big = form.findChild<QWidget*>("Big")->geometry();
        const QRect box = form.findChild<QWidget*>("Box")->geometry();
        switch (form.logicalDpiY()) {
        case 96:
            QCOMPARE(form.MeasuredTextHeight(), 12);
            QCOMPARE(form.ClientSizeFor({}), QSize(488, 193));
            QCOMPARE(form.findChild<QWidget*>("Line")->geometry(), QRect(38, 58, 40, 1)); // 57.6 and 58.4
            QCOMPARE(big, QRect(256, 38, 26, 24)); // 320*0.8, 48*0.8 = 38.4, right 352*0.8 = 281.6
            QCOMPARE(box, QRect(13, 38, 33, 20));  // 12.8, 38.4, right 45.6; height 12 + 8
            break;
        case 144:
            QCOMPARE(form.MeasuredTextHeight(), 18);
            QCOMPARE(form.ClientSizeFor({}), QSize(586, 232)); // 585.6, 231.6
            QCOMPARE(big, QRect(384, 58, 38, 36)); // 57.6, right 422.4
            QCOMPARE(box, QRect(19, 58, 49, 26));  // 19.2, right 68.4
            break;
        default:
            QSKIP("no spot values for this resolution");
        }
    }

    void closeButtonGlyphAndCaption()
    {
        Fixture form;
        auto* close = form.findChild<TBitBtn*>("Close");
        QCOMPARE(close->text(), QStringLiteral("閉じる(&C)"));
        // 18 x 18 logical pixels, drawn at the screen's device-pixel ratio.
        QVERIFY(ShowActive(&form));
        close->repaint();
        const qreal dpr = close->devicePixelRatioF();
        for (const QPixmap* glyph : {&close->Glyph(), &close->DisabledGlyph()}) {
            QCOMPARE(glyph->deviceIndependentSize(), QSizeF(18, 18));
            QCOMPARE(glyph->devicePixelRatio(), dpr);
            QCOMPARE(glyph->size(), QSize(qRound(18 * dpr), qRound(18 * dpr)));
        }
        QVERIFY(close->Glyph().toImage() != close->DisabledGlyph().toImage());
        const QRect glyph = close->GlyphRect();
        const QRect caption = close->CaptionRect();
        QCOMPARE(caption.left() - glyph.right() - 1, 4);
        // The pair is centred: equal room left and right (to a pixel).
        QVERIFY(std::abs(glyph.left() - (close->width() - caption.right() - 1)) <= 1);
        QVERIFY(std::abs(glyph.top() - (close->height() - glyph.bottom() - 1)) <= 1);
        // Alt+C clicks it anywhere in the form, and it closes the form.
        form.findChild<QWidget*>("Box")->setFocus();
        QTest::keyClick(form.findChild<QWidget*>("Box"), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!form.isVisible());
    }

    void barsAndGlyphFollowThePalette_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("dark") << Scheme(QColor(0x22, 0x20, 0x20), Qt::white, QColor(0x42, 0x42, 0x45), Qt::white,
                                        QColor(0x80, 0x80, 0x80));
        QTest::newRow("inverse high contrast")
            << Scheme(Qt::black, Qt::yellow, Qt::black, Qt::white, QColor(0x91, 0x91, 0x91));
        QTest::newRow("light, with coloured text")
            << Scheme(QColor(0xff, 0xfb, 0xe6), QColor(0x1a, 0x23, 0x7e), QColor(0xc8, 0xd0, 0xf0),
                      QColor(0x1a, 0x23, 0x7e), QColor(0x90, 0x90, 0xa0));
    }
    void barsAndGlyphFollowThePalette()
    {
        QFETCH(QPalette, palette);
        const QPalette original = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        Fixture form;
        // A shape whose brush is not black keeps its colour.
        auto* tinted = new TShape(&form);
        tinted->setObjectName("Tinted");
        tinted->SetBrushColor(QColor(0xc0, 0x30, 0x30));
        tinted->setGeometry(form.width() / 2, 2, 30, 6); // above every control
        QVERIFY(ShowActive(&form));

        // First painted in the style's own light palette: the look of old, a
        // black bar and the glyph's classic colours.
        const QImage first = form.grab().toImage();
        STOP_AT_FAILURE(CheckColours(first, &form, original));
        QCOMPARE(At(first, form.findChild<TShape*>("Bar")->geometry().center()), QColor(Qt::black));
        const auto* close = form.findChild<TBitBtn*>("Close");
        const QPoint origin = close->geometry().topLeft() + close->GlyphRect().topLeft();
        QCOMPARE(At(first, origin + GlyphFrame[0]), QColor(0x40, 0x40, 0x40));
        QCOMPARE(At(first, origin + GlyphDoor[0]), QColor(0xb0, 0x6a, 0x28));
        QCOMPARE(At(first, origin + GlyphArrow[0]), QColor(0x1a, 0x8a, 0x2e));

        // The desktop's colours change while the window is open: the shapes and
        // the button are painted again, now in the new colours.
        QList<QWidget*> watched{form.findChild<TBitBtn*>("Close")};
        for (TShape* shape : form.findChildren<TShape*>())
            watched << shape;
        PaintCounter painted(watched);
        QApplication::setPalette(palette);
        QTRY_VERIFY2(painted.AllPainted(), qPrintable(painted.Unpainted()));
        STOP_AT_FAILURE(CheckColours(form.grab().toImage(), &form, palette));
    }

    void errorBoxIsReadAsAnAlertWithNamedParts()
    {
        TErrorBox box(nullptr, QStringLiteral("mixsum"), QStringLiteral("'x' は整数ではありません."));
        QCOMPARE(AccessibleTree(&box), QStringList({
            "(top) AlertMessage mixsum",
            "  qt_msgboxex_icon_label Graphic エラー",
            "  qt_msgbox_label StaticText 'x' は整数ではありません.",
            "  qt_msgbox_buttonbox Grouping ボタン",
            "    qt_msgbox_buttonbox[0] Button OK",
        }));
    }

    void radioGroupFrameIsEtchedAndBrokenByItsCaption()
    {
        // Colours of their own, so that each line is told from the other.
        const QColor window(200, 200, 200), dark(120, 0, 0), light(0, 120, 0);
        TRadioGroup group;
        QPalette palette = group.palette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Mid, dark);
        palette.setColor(QPalette::Light, light);
        group.setPalette(palette);
        group.setAutoFillBackground(true);
        group.setTitle(QStringLiteral("演算子"));
        const int w = 160, h = 90;
        group.resize(w, h);
        const QImage image = group.grab().toImage();
        // The device pixel at a logical pixel's corner: on a ratio-2 screen
        // the lines are one device pixel thin.
        const auto At = [&image](QPoint p) {
            return image.pixelColor(p * image.devicePixelRatio());
        };
        // The frame's top runs through the middle of the caption's line.
        const int top = group.fontMetrics().height() / 2;
        struct Line {
            const char* what;
            QPoint from, to; // inclusive, along one axis
            QColor colour;
        };
        const Line lines[] = {
            {"top, right of the caption", {w - 30, top}, {w - 2, top}, dark},
            {"top's light line", {w - 30, top + 1}, {w - 3, top + 1}, light},
            {"top, left of the caption", {0, top}, {2, top}, dark},
            {"left", {0, top}, {0, h - 2}, dark},
            {"left's light line", {1, top + 1}, {1, h - 3}, light},
            // The light lines are drawn last, over the dark ones where they cross.
            {"bottom", {2, h - 2}, {w - 2, h - 2}, dark},
            {"bottom's light line", {1, h - 1}, {w - 1, h - 1}, light},
            {"right", {w - 2, top + 2}, {w - 2, h - 2}, dark},
            {"right's light line", {w - 1, top + 1}, {w - 1, h - 1}, light},
            {"above the frame", {w - 30, top - 1}, {w - 3, top - 1}, window},
            {"inside the frame, below the caption", {2, 2 * top + 2}, {w - 3, 2 * top + 2}, window},
        };
        for (const Line& line : lines) {
            const QPoint step(line.to.x() > line.from.x() ? 1 : 0, line.to.y() > line.from.y() ? 1 : 0);
            for (QPoint p = line.from;; p += step) {
                QVERIFY2(At(p) == line.colour, qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                                              .arg(line.what).arg(p.x()).arg(p.y()).arg(At(p).name())));
                if (p == line.to)
                    break;
            }
        }
        // The caption, in the window's text colour on the window, breaks the
        // top line: no frame colour under it.
        bool text = false;
        for (int x = 12; x <= 30; ++x) {
            for (int y = 0; y < group.fontMetrics().height(); ++y) {
                const QColor c = At({x, y});
                QVERIFY2(c != dark && c != light, qPrintable(QStringLiteral("frame under the caption at %1,%2").arg(x).arg(y)));
                text = text || c.lightness() < window.lightness() / 2;
            }
        }
        QVERIFY(text);
    }

    void radioGroupIndexOutsideItsItemsChoosesNone()
    {
        TRadioGroup group;
        group.SetItems({"＋", "－"});
        // From a choice, each index outside the items clears it, as -1 does.
        for (const int outside : {-1, 2, 5, -7}) {
            group.SetItemIndex(1);
            QCOMPARE(group.ItemIndex(), 1);
            group.SetItemIndex(outside);
            QCOMPARE(group.ItemIndex(), -1);
            QVERIFY(!group.Button(0)->isChecked() && !group.Button(1)->isChecked());
        }
        // Still one choice at a time afterwards.
        group.Button(0)->click();
        group.Button(1)->click();
        QCOMPARE(group.ItemIndex(), 1);
        QVERIFY(!group.Button(0)->isChecked());
        group.SetItemIndex(0);
        QCOMPARE(group.ItemIndex(), 0);
        QVERIFY(!group.Button(1)->isChecked());
    }

    void radioItemsShareTheFrameInEqualRows()
    {
        TRadioGroup group;
        group.setTitle(QStringLiteral("演算子"));
        group.SetItems({"×", "÷", "？"});
        group.resize(120, 150);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        const int captionBottom = group.fontMetrics().height();
        QList<QRect> items;
        for (int i = 0; i < 3; ++i)
            items << group.Button(i)->geometry();
        // Below the caption, inside the frame, one under the other, at equal
        // steps, with as much room above the first as below the last.
        QVERIFY2(items[0].top() >= captionBottom, qPrintable(QString::number(items[0].top())));
        QVERIFY2(items[2].bottom() < group.height() - 2, qPrintable(QString::number(items[2].bottom())));
        for (int i = 0; i < 3; ++i)
            QVERIFY(items[i].left() > 0 && items[i].right() < group.width() - 2);
        const int step = items[1].top() - items[0].top();
        QVERIFY(items[0].bottom() < items[1].top() && items[1].bottom() < items[2].top());
        QVERIFY2(std::abs(items[2].top() - items[1].top() - step) <= 1, qPrintable(QString::number(step)));
        const int above = items[0].top() - captionBottom, below = group.height() - 2 - items[2].bottom();
        QVERIFY2(std::abs(above - below) <= 3, qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
    }

    void radioItemsTakeTheirAccessibleNamesInEitherOrder()
    {
        auto names = [](const TRadioGroup& group) {
            QStringList read;
            for (int i = 0; i < group.Items().size(); ++i)
                read << QAccessible::queryAccessibleInterface(group.Button(i))->text(QAccessible::Name);
            return read;
        };
        TRadioGroup namesFirst;
        namesFirst.SetItemAccessibleNames({"たす", "ひく"});
        namesFirst.SetItems({"＋", "－"});
        QCOMPARE(names(namesFirst), QStringList({"たす", "ひく"}));
        QCOMPARE(namesFirst.Items(), QStringList({"＋", "－"}));
        TRadioGroup itemsFirst;
        itemsFirst.SetItems({"×", "÷", "？"});
        itemsFirst.SetItemAccessibleNames({"かける", "わる"});
        // An item without a name of its own is called by its text.
        QCOMPARE(names(itemsFirst), QStringList({"かける", "わる", "？"}));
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

FORM_TEST_MAIN(TestForms)
#include "test_forms.moc"
