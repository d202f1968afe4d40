// The form framework: application title, error report, scaling of a form
// description to the screen, and the close button's drawing.
#include "Application.h"
#include "ErrorBox.h"
#include "Events.h"
#include "Exceptions.h"
#include "FormTest.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TForm.h"
#include "TRadioGroup.h"
#include "ui_ScaleFixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>

#include <memory>
#include <stdexcept>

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
    }
    void errorReport()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QWidget window;
        QVERIFY(ShowActive(&window));
        bool rest = false;
        const auto seen = WithModalBoxes([&] {
            HandleEvent([&] {
                if (kind == 0)
                    throw EConvertError(message.toStdString());
                throw std::out_of_range(message.toStdString());
                rest = true;
            });
        });
        QVERIFY(!rest);
        CheckErrorBox(seen, shown);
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
        WithModalBoxes([] { Application->ShowException(EDivByZero()); },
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
            return QRect(QPoint(edge(l), edge(t)), QPoint(edge(l + w) - 1, edge(t + h) - 1));
        };
        QCOMPARE(form.findChild<QWidget*>("Big")->geometry(), scaled(320, 48, 32, 30));
        QCOMPARE(form.findChild<QWidget*>("Bar")->geometry(), scaled(64, 60, 57, 5));
        QCOMPARE(form.findChild<QWidget*>("Group")->geometry(), scaled(136, 32, 57, 65));
        QCOMPARE(form.findChild<QWidget*>("Close")->geometry(), scaled(88, 120, 113, 33));
        QCOMPARE(form.findChild<QWidget*>("Push")->geometry(), scaled(272, 120, 115, 33));
        // An edit box is as high as its font's cell and its border, whatever was stored.
        auto* box = form.findChild<TEdit*>("Box");
        const QRect stored = scaled(16, 48, 41, 23);
        QCOMPARE(box->geometry(), QRect(stored.topLeft(), QSize(stored.width(), m + 8)));
        // A font of its own follows the same ratio.
        QCOMPARE(form.findChild<QWidget*>("Big")->font().pixelSize(), edge(30));
        // The outer size stays as stored.
        QCOMPARE(form.OuterSize(), QSize(488, 193));
        QVERIFY(ShowActive(&form));
        QCOMPARE(form.frameGeometry().size(), QSize(488, 193));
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
            QCOMPARE(big, QRect(256, 38, 26, 24)); // 320*0.8, 48*0.8 = 38.4, right 352*0.8 = 281.6
            QCOMPARE(box, QRect(13, 38, 33, 20));  // 12.8, 38.4, right 45.6; height 12 + 8
            break;
        case 144:
            QCOMPARE(form.MeasuredTextHeight(), 18);
            QCOMPARE(big, QRect(384, 58, 38, 36)); // 57.6, right 422.4
            QCOMPARE(box, QRect(19, 58, 49, 26));  // 19.2, right 68.4
            break;
        default:
            QSKIP("no spot values for this resolution");
        }
    }

    void editHeightFollowsItsFont()
    {
        TEdit box;
        box.setGeometry(0, 0, 40, 100);
        QFont f = box.font();
        f.setPixelSize(20);
        box.setFont(f);
        QCOMPARE(box.height(), QFontMetrics(f).height() + 8);
    }

    void closeButtonGlyphAndCaption()
    {
        Fixture form;
        auto* close = form.findChild<TBitBtn*>("Close");
        QCOMPARE(close->text(), QStringLiteral("閉じる(&C)"));
        QCOMPARE(close->Glyph().size(), QSize(18, 18));
        QCOMPARE(close->DisabledGlyph().size(), QSize(18, 18));
        QVERIFY(close->Glyph().toImage() != close->DisabledGlyph().toImage());
        const QRect glyph = close->GlyphRect();
        const QRect caption = close->CaptionRect();
        QCOMPARE(caption.left() - glyph.right() - 1, 4);
        // The pair is centred: equal room left and right (to a pixel).
        QVERIFY(std::abs(glyph.left() - (close->width() - caption.right() - 1)) <= 1);
        QVERIFY(std::abs(glyph.top() - (close->height() - glyph.bottom() - 1)) <= 1);
        // Alt+C clicks it anywhere in the form, and it closes the form.
        QVERIFY(ShowActive(&form));
        form.findChild<QWidget*>("Box")->setFocus();
        QTest::keyClick(form.findChild<QWidget*>("Box"), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!form.isVisible());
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
};

FORM_TEST_MAIN(TestForms)
#include "test_forms.moc"
