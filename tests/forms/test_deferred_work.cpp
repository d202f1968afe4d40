// SPDX-License-Identifier: MIT
// What a form leaves for its first paint: work that only painting needs is not
// done while the form is built, scaled and given its palette, as that would
// come before the window's map and slow every start (docs/PERFORMANCE.md).
#include "Application.h"
#include "FormTest.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "ui_ScaleFixture.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

// The application's style, counting the push-button faces it draws.
class FaceCounter : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButtonBevel)
            ++faces;
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable int faces = 0;
};

class Fixture : public TForm, public Ui::ScaleFixture {
public:
    Fixture()
    {
        setupUi(this);
        Loaded();
    }
};

} // namespace

class TestDeferredWork : public QObject {
    Q_OBJECT

private slots:
    // The close button's face, its glyph's pixels and its place beside the
    // caption, which lays the caption out (the caption's full-width glyphs are
    // the costly part), come at the first paint, not while the form is built,
    // scaled, resized or recoloured.
    void closeGlyphWaitsForTheFirstPaint()
    {
        auto* counter = new FaceCounter; // the application owns it
        QApplication::setStyle(counter);
        Fixture form;
        auto* close = Find<TBitBtn>(&form, "Close");
        form.resize(form.size() + QSize(10, 10));
        close->resize(close->size() + QSize(4, 2));
        QPalette dark = form.palette();
        dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
        dark.setColor(QPalette::ButtonText, Qt::white);
        form.setPalette(dark);
        QCOMPARE(counter->faces, 0);

        // Painted: the face, once, as the glyph's colours come from the
        // palette; the glyph is the button's icon.
        close->grab();
        QVERIFY(counter->faces >= 1);
        QCOMPARE(close->icon().pixmap(close->iconSize()).deviceIndependentSize(),
                 QSizeF(TBitBtn::GlyphSize, TBitBtn::GlyphSize));

        // Another resize or palette leaves the new glyph for the next paint too.
        const int before = counter->faces;
        close->resize(close->size() + QSize(0, 2));
        form.setPalette(QPalette());
        QCOMPARE(counter->faces, before);
        close->grab();
        QVERIFY(counter->faces > before);
    }
};

FORM_TEST_MAIN(TestDeferredWork)
#include "test_deferred_work.moc"
