// SPDX-License-Identifier: MIT
// The error report's box: what it copies, how it closes, the sound it makes,
// how a screen reader reads it, and a message too long for the screen.
#include "Application.h"
#include "ErrorBox.h"
#include "ErrorReport.h"
#include "Exceptions.h"
#include "FormTest.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// A message far too long for a screen at the design resolution, as a box
// holding a long text reports it.
QString LongMessage()
{
    return u'\'' + QString(2036, QChar(0x4E00)) + QStringLiteral("' は整数ではありません");
}
} // namespace

class TestErrorBox : public QObject {
    Q_OBJECT

private slots:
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

    // A native stop box on Windows makes the system's stop sound as it
    // opens; Linux's message boxes make none. Each box asks as it opens, once,
    // and for nothing more while it stays open or as it closes.
    void theErrorBoxMakesThePlatformsStopSoundOnceAsItOpens()
    {
        QWidget window;
        QVERIFY(ShowActive(&window));
        BeepRecorder beeper;
        std::vector<std::vector<unsigned>> heardWhileOpen;
        for (const char* text : {"x", "y"}) {
            const auto seen = WithModalBoxes([&] { ReportError(EConvertError(text)); },
                                             [&](QMessageBox*) {
                                                 QTest::qWait(50); // room for a sound that comes late
                                                 heardWhileOpen.push_back(beeper.beeps);
                                             });
            QCOMPARE(int(seen.size()), 1);
        }
        const std::vector<unsigned> once = ErrorBoxSounds();
        std::vector<unsigned> twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        QCOMPARE(int(heardWhileOpen.size()), 2);
        QCOMPARE(heardWhileOpen[0], once);
        QCOMPARE(heardWhileOpen[1], twice);
        QCOMPARE(beeper.beeps, twice);
    }

    // The text scrolls over the box's own background, not a patch of the
    // window colour laid over it: seen on a background that is not one flat
    // colour (as some desktop themes paint), with the text itself not drawn.
    void aLongMessageScrollsOverTheBoxsOwnBackground()
    {
        const QPalette desktop = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        QLinearGradient shade(0, 0, 400, 0);
        shade.setColorAt(0, Qt::black);
        shade.setColorAt(1, Qt::white);
        QPalette palette = desktop;
        palette.setBrush(QPalette::Window, shade);
        palette.setColor(QPalette::WindowText, Qt::transparent);
        QApplication::setPalette(palette);
        QWidget window;
        if (window.logicalDpiY() != 120 || window.devicePixelRatioF() != 1)
            QSKIP("seen once, at the design resolution, where the message scrolls");
        QVERIFY(ShowActive(&window));
        QImage seen;
        QRect scrollRect;
        WithModalBoxes([] { ReportError(EConvertError(LongMessage().toStdString())); },
                       [&](QMessageBox* box) {
                           QTest::qWait(50);
                           if (auto* scroller = box->findChild<QScrollArea*>())
                               scrollRect = QRect(scroller->viewport()->mapTo(box, QPoint(0, 0)),
                                                  scroller->viewport()->size());
                           seen = box->grab().toImage();
                       });
        QVERIFY(!scrollRect.isEmpty());
        // The box's background alone, painted as the box paints it.
        QImage background(seen.size(), seen.format());
        QPainter(&background).fillRect(background.rect(), shade);
        int differ = 0;
        for (int y = scrollRect.top(); y <= scrollRect.bottom(); ++y)
            for (int x = scrollRect.left(); x <= scrollRect.right(); ++x)
                differ += seen.pixel(x, y) != background.pixel(x, y);
        QCOMPARE(differ, 0);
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

    // Beside its window, wherever that is on the screen; edge says which edge
    // of the screen the box then meets (-1 the left, 1 the right, 0 none).
    void aLongMessageScrollsInsideTheScreen_data()
    {
        QTest::addColumn<int>("edge");
        QTest::newRow("a window in the middle of the screen") << 0;
        QTest::newRow("a window at the left edge") << -1;
        QTest::newRow("a window at the right edge: the box grown by its scroll bar is moved in") << 1;
    }
    void aLongMessageScrollsInsideTheScreen()
    {
        QFETCH(int, edge);
        QWidget window;
        const QRect area = window.screen()->availableGeometry();
        window.resize(200, 100);
        window.move(edge < 0 ? area.left() : edge > 0 ? area.right() + 1 - 200 : area.center().x() - 100,
                    area.top() + 100);
        QVERIFY(ShowActive(&window));
        const QString text = LongMessage() + u'.';
        QRect boxRect, frameRect, okRect, okInBox, iconRect, scrollRect, labelRect, barRect, inMargins;
        QString copied;
        int viewportWidth = 0, scrollRange = 0, lineHeight = 0;
        bool wrapped = false;
        QWidget* focusAfterTab = nullptr;
        QAbstractButton* okButton = nullptr;
        const auto seen = WithModalBoxes([&] { ReportError(EConvertError(LongMessage().toStdString())); },
                                         [&](QMessageBox* box) {
                                             // As laid out once shown, not as first shown.
                                             QTest::qWait(50);
                                             boxRect = box->geometry();
                                             frameRect = box->frameGeometry();
                                             inMargins = box->rect().marginsRemoved(box->layout()->contentsMargins());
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
                                                 const QScrollBar* bar = scroller->verticalScrollBar();
                                                 scrollRange = bar->maximum();
                                                 if (bar->isVisible())
                                                     barRect = QRect(bar->mapTo(box, QPoint(0, 0)), bar->size());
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
        // Grown by its scroll bar, it is moved to stay on the screen with its
        // frame, and no further from its window than the screen makes it.
        QVERIFY2(frameRect.left() >= area.left() && frameRect.right() <= area.right(),
                 qPrintable(QStringLiteral("frame from %1 to %2 on a screen from %3 to %4")
                                .arg(frameRect.left()).arg(frameRect.right()).arg(area.left()).arg(area.right())));
        if (edge < 0)
            QCOMPARE(frameRect.left(), area.left());
        if (edge > 0)
            QCOMPARE(frameRect.right(), area.right());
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
        // The box is as wide as the text and its scroll bar: the bar is shown
        // whole, beside the text, and ends at the box's margin.
        QVERIFY2(inMargins.contains(barRect) && barRect.right() == inMargins.right()
                     && barRect.left() >= scrollRect.left() + viewportWidth,
                 qPrintable(QStringLiteral("scroll bar from %1 to %2 beside text to %3, in a box whose margins leave %4 to %5")
                                .arg(barRect.left()).arg(barRect.right()).arg(scrollRect.left() + viewportWidth - 1)
                                .arg(inMargins.left()).arg(inMargins.right())));
        // Tab stays on OK, so that Enter still closes the box.
        QCOMPARE(focusAfterTab, okButton);
        // Ctrl+C still copies the whole text.
        QVERIFY(copied.contains(text));
    }
};

FORM_TEST_MAIN(TestErrorBox)
#include "test_error_box.moc"
