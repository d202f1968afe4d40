#include "Application.h"

#include "ErrorBox.h"
#include "ErrorText.h"
#include "Exceptions.h"
#include "Events.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QPointer>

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
            if (Application)
                Application->ShowException(e);
            return false;
        }
    }
};

QFont& DesktopFont()
{
    static QFont font;
    return font;
}

// The forms are designed in "ＭＳ Ｐゴシック". VL PGothic stands in: its character
// cell is as high as its pixel size, like the original's, so the layout holds.
void SubstituteFonts()
{
    const QStringList standIns{QStringLiteral("VL PGothic"), QStringLiteral("VL Gothic")};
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

void HandleEvent(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& e) {
        if (Application)
            Application->ShowException(e);
    } catch (...) {
        if (Application)
            Application->ShowException(Exception("unknown error"));
    }
}

TApplication::TApplication(int& argc, char** argv)
{
    // Whole device-pixel ratios only: a 120-ppi desktop then reaches the forms as
    // 120 logical dpi and the forms scale themselves, without blurry fractions.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    app_ = std::make_unique<GuardedApplication>(argc, argv);
    title_ = TitleFromExecutable(QCoreApplication::applicationFilePath());
    // The name toward the desktop (WM_CLASS, desktop entry). No display name is
    // set: on X11 Qt would append it to every window title.
    QCoreApplication::setApplicationName(title_);
    QGuiApplication::setDesktopFileName(title_);
    SubstituteFonts();
    Application = this;
}

TApplication::~TApplication()
{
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
        mainForm_->show();
        mainForm_->activateWindow();
    }
    return QApplication::exec();
}

void TApplication::ShowException(const std::exception& e)
{
    const auto* own = dynamic_cast<const Exception*>(&e);
    const std::string message = own ? own->Message() : std::string(e.what());
    // The box is modal to the whole program; afterwards the window that was
    // active gets the activation back, with its focus where it was.
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    {
        TErrorBox box(active, title_, QString::fromStdString(ErrorReportText(message)));
        box.exec();
    }
    if (active) {
        active->activateWindow();
        if (focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}
