// SPDX-License-Identifier: MIT
// What the form asks a screen reader to say, and from which object: the
// control of the form's window that has the focus, else the form. (How Linux
// sends it to the screen reader: platform/linux/test_atspi_announcement.)
#include "Announce.h"
#include "Application.h"
#include "FormTest.h"

#include <QLineEdit>

class TestAnnounce : public QObject {
    Q_OBJECT

private slots:
    void saidFromTheFocusedControlOfTheFormsWindow_data()
    {
        QTest::addColumn<QString>("announcer"); // the widget Announce is given
        QTest::addColumn<QString>("focus");     // where the keyboard focus is
        QTest::addColumn<QString>("speaker");
        QTest::newRow("the form, its box focused: the box") << "form" << "box" << "box";
        QTest::newRow("a control of the form: the focused box") << "button" << "box" << "box";
        QTest::newRow("the focus in another window: the form") << "form" << "other" << "form";
        QTest::newRow("no control focused: the form") << "form" << "none" << "form";
    }
    void saidFromTheFocusedControlOfTheFormsWindow()
    {
        QFETCH(QString, announcer);
        QFETCH(QString, focus);
        QFETCH(QString, speaker);
        QWidget form;
        form.setGeometry(10, 10, 200, 100);
        auto* box = new QLineEdit(&form);
        auto* button = new QWidget(&form);
        QWidget other;
        other.setGeometry(300, 10, 200, 100);
        auto* otherBox = new QLineEdit(&other);
        QVERIFY(ShowActive(&other));
        QVERIFY(ShowActive(&form));
        if (focus == "box") {
            box->setFocus(Qt::OtherFocusReason);
        } else if (focus == "other") {
            QVERIFY(ShowActive(&other));
            otherBox->setFocus(Qt::OtherFocusReason);
        } else {
            box->clearFocus();
        }
        QTRY_COMPARE(QApplication::focusWidget(), focus == "box" ? box : focus == "other" ? otherBox : nullptr);
        AnnounceRecorder heard;
        Announce(announcer == "form" ? &form : button, QStringLiteral("1 と 11/12"));
        // Nothing for no text.
        Announce(&form, QString());
        QCOMPARE(heard.said, QStringList{"1 と 11/12"});
        QCOMPARE(heard.from, QList<QWidget*>{speaker == "box" ? static_cast<QWidget*>(box) : &form});
    }
};

FORM_TEST_MAIN(TestAnnounce)
#include "test_announce.moc"
