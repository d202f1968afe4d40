// SPDX-License-Identifier: MIT
// A form description scaled to the screen: the form font, every control's
// edges, edit boxes' heights and the window's size.
#include "Application.h"
#include "FormTest.h"
#include "Fixture.h"
#include "TEdit.h"

#include <QWindow>

#include <algorithm>

class TestForm : public QObject {
    Q_OBJECT

private slots:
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
};

FORM_TEST_MAIN(TestForm)
#include "test_form.moc"
