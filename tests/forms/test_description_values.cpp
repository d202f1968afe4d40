// SPDX-License-Identifier: MIT
// The enumerated properties of a form description (a form's Position, a bitmap
// button's Kind): set by name, and a value the class lacks stops the form from
// loading, with a message that names it. (A name misspelt in <enum> fails the
// build instead: misspelt_values_fail_the_build.) What would stop the test's
// own process runs in a child: this program with --load and a case's name.
#include "Application.h"
#include "Fixture.h"
#include "FormTest.h"
#include "TBitBtn.h"
#include "ui_MisspeltText.h"

#include <QProcess>

#include <cstdio>
#include <cstring>

namespace {

// What a child loads or sets, by the case's name; "loaded" if it survived.
int LoadInChild(const char* which)
{
    if (!std::strcmp(which, "description")) {
        TForm form;
        Ui::MisspeltText().setupUi(&form);
    } else if (!std::strcmp(which, "kind-text")) {
        TBitBtn button;
        button.setProperty("Kind", QStringLiteral("bkClse"));
    } else if (!std::strcmp(which, "position-number")) {
        TForm form;
        form.setObjectName(QStringLiteral("Form1"));
        form.setProperty("Position", 7);
    } else if (!std::strcmp(which, "kind-number")) {
        TBitBtn button;
        button.setObjectName(QStringLiteral("BitBtn1"));
        button.setProperty("Kind", -1); // what a loader makes of a name it cannot find
    } else {
        std::fprintf(stderr, "no case %s\n", which);
        return 2;
    }
    std::fprintf(stderr, "loaded\n");
    return 0;
}

} // namespace

class TestDescriptionValues : public QObject {
    Q_OBJECT

private slots:
    void valuesAreSetByName()
    {
        // As uic compiles <enum>: the setters, with the values' names.
        Fixture form;
        QCOMPARE(form.Position(), TForm::poScreenCenter);
        QCOMPARE(form.Close->Kind(), TBitBtn::bkClose);
        QCOMPARE(form.Close->text(), QStringLiteral("閉じる(&C)"));
        // As text through the property system, plain or with the class.
        TForm other;
        QVERIFY(other.setProperty("Position", QStringLiteral("poScreenCenter")));
        QCOMPARE(other.Position(), TForm::poScreenCenter);
        QVERIFY(other.setProperty("Position", QStringLiteral("TForm::poDesigned")));
        QCOMPARE(other.Position(), TForm::poDesigned);
        TBitBtn button;
        QVERIFY(button.setProperty("Kind", QStringLiteral("bkClose")));
        QCOMPARE(button.Kind(), TBitBtn::bkClose);
        QCOMPARE(button.property("Kind").value<TBitBtn::TBitBtnKind>(), TBitBtn::bkClose);
    }

    void anUnknownValueStopsTheForm_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("a Position misspelt as text in a description")
            << "description" << R"(Position cannot be "poScreenCentre": the values it knows are poDesigned, poScreenCenter)";
        QTest::newRow("a Kind misspelt as text")
            << "kind-text" << R"(Kind cannot be "bkClse": the values it knows are bkCustom, bkClose)";
        QTest::newRow("a Position no value has")
            << "position-number" << "Form1.Position cannot be 7: the values it knows are poDesigned, poScreenCenter";
        QTest::newRow("a Kind no value has")
            << "kind-number" << "BitBtn1.Kind cannot be -1: the values it knows are bkCustom, bkClose";
    }
    void anUnknownValueStopsTheForm()
    {
        QFETCH(QString, which);
        QFETCH(QString, message);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Qt's messages on stderr also where no console is attached (Windows).
        environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--load"), which});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(!output.contains(QStringLiteral("loaded")), qPrintable(output));
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(output));
        QVERIFY2(output.contains(message), qPrintable(output));
    }
};

int main(int argc, char** argv)
{
    PrepareFormTest();
    TApplication app(argc, argv);
    if (argc == 3 && !std::strcmp(argv[1], "--load"))
        return LoadInChild(argv[2]);
    CloseStrayBoxes();
    TestDescriptionValues test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_description_values.moc"
