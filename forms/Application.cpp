// SPDX-License-Identifier: MIT
#include "Application.h"

#include "CommandLine.h"
#include "Exceptions.h"
#include "ErrorReport.h"
#include "WindowSystem.h"
#include "platform/Fonts.h"
#include "platform/SessionBus.h"
#include "platform/Taskbar.h"
#include "platform/TerminateSignal.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

TApplication* Application = nullptr;

namespace {

// A backstop only: handlers are already guarded by HandleEvent, but nothing that
// slips past them may take the process down.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ReportError(e);
        } catch (...) {
            ReportError(Exception("unknown error"));
        }
        return false;
    }
};

QFont& DesktopFont()
{
    static QFont font;
    return font;
}

// The forms are designed in "ＭＳ Ｐゴシック". VL PGothic stands in: its character
// cell is as high as its pixel size, like the original's, so the layout holds.
// Whether the original is used where it is installed, and where the stand-in
// comes from, is the platform's (platform/Fonts.h).
void SubstituteFonts()
{
    if (UsesInstalledFormFont()) {
        DesktopFont() = QApplication::font();
        return;
    }
    ProvideStandInFont();
    QStringList standIns{QStringLiteral("VL PGothic"), QStringLiteral("VL Gothic")};
    // Only the first one installed is named. A font of several families makes Qt
    // sort every installed font for fallbacks, for each script, as it loads; a
    // font of one family does that only when a character is missing from it.
    for (const QString& family : standIns) {
        if (QFontDatabase::hasFamily(family)) {
            standIns = QStringList{family};
            break;
        }
    }
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), standIns);
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), standIns);
    // An edit box lays out its text once in the application font before it takes
    // its form's: while the form is built, that is the stand-in too, so no other
    // font is loaded. Run() gives the desktop's font back to the error box.
    DesktopFont() = QApplication::font();
    QFont font = DesktopFont();
    // As the forms name them (Qt keeps substitutes in lower case): a font that
    // differs only in the case of a name would be loaded again.
    font.setFamilies(QFont::substitutes(QStringLiteral("ＭＳ Ｐゴシック")));
    QApplication::setFont(font);
}

} // namespace

QString TitleFromExecutable(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

TApplication::TApplication(int& argc, char** argv)
{
    HandleInfoOptions(argc, argv);
    // Whole device-pixel ratios only: a 120-ppi desktop then reaches the forms as
    // 120 logical dpi and the forms scale themselves, without blurry fractions.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    app_ = std::make_unique<GuardedApplication>(argc, argv);
    sessionBus_ = ConnectSessionBusEarly();
    title_ = TitleFromExecutable(QCoreApplication::applicationFilePath());
    // The name toward the desktop (WM_CLASS, desktop entry). No display name is
    // set: on X11 Qt would append it to every window title.
    QCoreApplication::setApplicationName(title_);
    QGuiApplication::setDesktopFileName(title_);
    SubstituteFonts();
    QuitOnTerminateSignal();
    Application = this;
}

TApplication::~TApplication()
{
    if (sessionBus_.joinable())
        sessionBus_.join();
    mainForm_.reset();
    Application = nullptr;
}

void TApplication::SetIcon(const QIcon& icon)
{
    QApplication::setWindowIcon(icon);
}

int TApplication::Run()
{
    QApplication::setFont(DesktopFont());
    if (mainForm_) {
        // The program's taskbar button is its title, not the form's caption.
        LabelTaskbarButton(mainForm_.get(), title_);
        mainForm_->show();
        if (!OnWayland())
            mainForm_->activateWindow();
    }
    return RunApplicationLoop();
}
