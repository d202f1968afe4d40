// SPDX-License-Identifier: MIT
// The radio group: its etched frame, its items' rows, its index and its
// items' accessible names.
#include "Application.h"
#include "FormTest.h"
#include "TRadioGroup.h"

#include <QAccessible>
#include <QApplication>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScopeGuard>


namespace {

// The desktop's style with a larger radio indicator, as another theme has.
class LargeIndicatorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ExclusiveIndicatorHeight || metric == PM_ExclusiveIndicatorWidth)
            return 40;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

class TestRadioGroup : public QObject {
    Q_OBJECT

private slots:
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
        // The break spans the caption and a pixel on its right: the frame's
        // lines stop short of the text on both sides.
        const int inset = group.fontMetrics().height() / 2;
        const int captionWidth = group.fontMetrics().size(Qt::TextShowMnemonic, group.title()).width();
        for (int x = inset; x <= inset + captionWidth + 1; ++x)
            for (const int y : {top, top + 1})
                QVERIFY2(At({x, y}) != dark && At({x, y}) != light,
                         qPrintable(QStringLiteral("frame line under the caption at %1,%2").arg(x).arg(y)));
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

    // Each item is as high as its size hint (its row has room for it), also
    // after the desktop's font or theme changes while the group is shown.
    void itemsFollowAChangeOfFontOrStyle_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a larger font") << "font";
        QTest::newRow("a style with a larger indicator") << "style";
    }
    void itemsFollowAChangeOfFontOrStyle()
    {
        QFETCH(QString, change);
        TRadioGroup group;
        group.setTitle(QStringLiteral("演算子"));
        group.SetItems({"＋", "－"});
        group.resize(160, 240);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        auto heights = [&] {
            return QList<int>{group.Button(0)->height(), group.Button(1)->height()};
        };
        auto hinted = [&] {
            return QList<int>{group.Button(0)->sizeHint().height(), group.Button(1)->sizeHint().height()};
        };
        QCOMPARE(heights(), hinted());
        const QList<int> before = heights();
        const QString desktopStyle = QApplication::style()->name();
        const auto restore = qScopeGuard([&] { QApplication::setStyle(desktopStyle); });
        if (change == "font") {
            QFont f = group.font();
            f.setPixelSize(3 * QFontMetrics(f).height());
            group.setFont(f);
        } else {
            QApplication::setStyle(new LargeIndicatorStyle); // the application's from here on
        }
        QTRY_COMPARE(heights(), hinted());
        QVERIFY2(heights()[0] > before[0], qPrintable(QString::number(heights()[0])));
    }
};

FORM_TEST_MAIN(TestRadioGroup)
#include "test_radiogroup.moc"
