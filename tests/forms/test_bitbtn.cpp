// SPDX-License-Identifier: MIT
// The close button: its glyph at the screen's pixel ratio, its caption and
// its click; and the colours it and the fraction bars (TShape) are painted in,
// which follow the palette (one paint of the form shows both).
#include "Application.h"
#include "FormTest.h"
#include "Fixture.h"
#include "TBitBtn.h"
#include "TShape.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStyle>

#include <algorithm>

namespace {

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
    QCOMPARE(At(close->icon().pixmap(close->iconSize(), dpr, QIcon::Disabled).toImage(), GlyphFrame[0]),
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

} // namespace

class TestBitBtn : public QObject {
    Q_OBJECT

private slots:
    void closeButtonGlyphAndCaption()
    {
        Fixture form;
        auto* close = form.findChild<TBitBtn*>("Close");
        QCOMPARE(close->text(), QStringLiteral("閉じる(&C)"));
        // Its icon, the glyph it paints: 18 x 18 logical pixels, drawn at the
        // screen's device-pixel ratio, with a twin of its own for the
        // disabled button.
        QVERIFY(ShowActive(&form));
        const qreal dpr = close->devicePixelRatioF();
        QCOMPARE(close->iconSize(), QSize(18, 18));
        const QPixmap enabled = close->icon().pixmap(close->iconSize(), dpr, QIcon::Normal);
        const QPixmap disabled = close->icon().pixmap(close->iconSize(), dpr, QIcon::Disabled);
        for (const QPixmap* glyph : {&enabled, &disabled}) {
            QCOMPARE(glyph->deviceIndependentSize(), QSizeF(18, 18));
            QCOMPARE(glyph->devicePixelRatio(), dpr);
            QCOMPARE(glyph->size(), QSize(qRound(18 * dpr), qRound(18 * dpr)));
        }
        QVERIFY(enabled.toImage() != disabled.toImage());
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

    // A palette may colour a window that is not active otherwise: the glyph
    // follows, also where the button was disabled as the window changed and
    // is enabled again, and comes back when the window is active again.
    void glyphFollowsTheWindowsActivation()
    {
        const QColor inactiveButton(0x30, 0x30, 0x60);
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Inactive, QPalette::Button, inactiveButton);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::white);
        Fixture form;
        form.setPalette(palette);
        auto* close = form.findChild<TBitBtn*>("Close");
        auto door = [close] { return At(close->grab().toImage(), close->GlyphRect().topLeft() + GlyphDoor[0]); };
        QWidget other;
        for (const bool disabledMeanwhile : {false, true}) {
            QVERIFY(ShowActive(&form));
            QCOMPARE(door(), QColor(0xb0, 0x6a, 0x28));
            close->setEnabled(!disabledMeanwhile);
            QVERIFY(ShowActive(&other));
            close->setEnabled(true);
            const QColor inactive = door();
            QVERIFY2(inactive != QColor(0xb0, 0x6a, 0x28) && ContrastRatio(inactive, inactiveButton) >= 3,
                     qPrintable(QStringLiteral("%1: door %2")
                                    .arg(disabledMeanwhile ? "disabled meanwhile" : "enabled", inactive.name())));
        }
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
};

FORM_TEST_MAIN(TestBitBtn)
#include "test_bitbtn.moc"
