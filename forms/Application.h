// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <memory>
#include <thread>

class QApplication;

// The application object: owns the Qt application and the main form, runs the
// message loop; the errors that leave event handlers go to ErrorReport.h.
class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The executable's name without directory, cut at the first '.', every
    // character after the first in lower case: the error box's caption and the
    // program's name toward the desktop.
    const QString& Title() const { return title_; }

    void SetIcon(const QIcon& icon);

    // Creates the main form; the program ends when it closes.
    template <class Form>
    void CreateForm(Form*& ref)
    {
        auto form = std::make_unique<Form>();
        ref = form.get();
        mainForm_ = std::move(form);
    }

    // Shows the main form and runs the message loop until it closes.
    int Run();

private:
    std::unique_ptr<QApplication> app_;
    // Connects to the session bus early (see ConnectSessionBusEarly); joined
    // before the application object goes.
    std::thread sessionBus_;
    std::unique_ptr<QWidget> mainForm_;
    QString title_;
};

extern TApplication* Application;

QString TitleFromExecutable(const QString& path);
