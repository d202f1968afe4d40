// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

// Runs a checking helper; a failure inside it also ends the calling test, as a
// QCOMPARE in the test itself would.
#define STOP_AT_FAILURE(check)          \
    do {                                \
        check;                          \
        if (QTest::currentTestFailed()) \
            return;                     \
    } while (false)

// Widget tests run inside the programs' own application object, on Qt's
// offscreen platform unless the environment names another.
void PrepareFormTest();
// A modal box that no test step expects would wait for a user forever: it is
// closed, and the test that opened it fails.
void CloseStrayBoxes();

#define FORM_TEST_MAIN(TestClass)                      \
    int main(int argc, char** argv)                    \
    {                                                  \
        PrepareFormTest();                             \
        TApplication app(argc, argv);                  \
        CloseStrayBoxes();                             \
        TestClass test;                                \
        return QTest::qExec(&test, argc, argv);        \
    }

// A control of a form, by name; a missing one ends the test run.
template <class T = QWidget>
T* Find(const QWidget* form, const QString& name)
{
    T* w = form->findChild<T*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// A control's place in a form, written "name left,top widthxheight".
struct Placement {
    QString name;
    QRect rect;
};
QStringList Placements(const std::vector<Placement>& table);
// The form's controls, in the order they were created, with their places.
QStringList PlacementsOf(const QWidget* form);

// A Qt Designer form as its .ui file describes it, in design pixels: the one
// place the programs' layouts and tab orders are written down.
struct UiForm {
    QString name;
    QRect geometry;                  // as stored: the window's outer size
    std::vector<Placement> controls; // the form's own controls, in creation order
    QStringList tabStops;
};
// A file that cannot be read or has no form ends the test run.
UiForm ReadUiForm(const QString& path);

// The scaling rule, written out again for the tests, in integer arithmetic
// rather than the forms' own code: where a design rect lands, and the client
// area a stored outer size gets inside a frame, at a measured text height.
// (The form tests pin it to hand-computed numbers.)
QRect ExpectedScaledRect(const QRect& design, int measured);
QSize ExpectedClientSize(const QSize& storedOuter, const QMargins& frame, int measured);

class TForm;
// Checks a shown form's layout on whatever screen the test runs on against its
// design: the client area and every control are where ExpectedScaledRect and
// ExpectedClientSize put them (an edit box as high as its font's cell and its
// border instead); every control lies inside the client area and keeps at
// least a pixel of width and height; no two controls overlap that do not
// overlap in the design.
void CheckScaledLayout(const TForm* form, const std::vector<Placement>& design);
#define CHECK_SCALED_LAYOUT(form, design) STOP_AT_FAILURE(CheckScaledLayout(form, design))

// The texts of the named edit boxes.
QStringList Texts(const QWidget* form, const QStringList& boxes);

// Shows a form and waits until it is the active window.
bool ShowActive(QWidget* form);

// Keys for whatever has the keyboard focus, as a user types them. Non-ASCII text
// goes as text-only key events (QTest::keyClicks asserts on it).
void Type(const QString& text);
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
QWidget* Focused();
QString FocusedName();

// The controls the focus stands on, one per press of key from where it is now.
QStringList FocusWalk(int presses, Qt::Key key = Qt::Key_Tab);

// Replaces a box's text the way a user does: Tab into it would select it all;
// here the box is entered by keyboard focus, its text selected and typed over.
void TypeInto(QWidget* box, const QString& text);

// A modal box as the user saw it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool applicationModal = false;
    QWidget* owner = nullptr; // the box's parent window
};

// Runs action, which may open modal message boxes; each is read, then
// inBox (if given) runs while it is open, then its OK button is clicked.
std::vector<SeenBox> WithModalBoxes(const std::function<void()>& action,
                                    const std::function<void(QMessageBox*)>& inBox = {});

// Checks that exactly one box came up and that it is the default error
// report's: stop icon, one OK button, the application title as caption,
// modal to the whole program, with the given text. The macro ends the calling
// test at a failure.
void CheckErrorBox(const std::vector<SeenBox>& seen, const QString& text);
#define CHECK_ERROR_BOX(seen, text) STOP_AT_FAILURE(CheckErrorBox(seen, text))

// Records every MessageBeep while it lives.
class BeepRecorder {
public:
    BeepRecorder();
    ~BeepRecorder();
    std::vector<unsigned> beeps;
};

// What the error box asks MessageBeep for as it opens, as a native stop box
// sounds on the system the test runs on: on Windows the stop sound
// (MB_ICONHAND, 0x10); on Linux nothing.
std::vector<unsigned> ErrorBoxSounds();

// Hears what the form asks a screen reader to say while it lives.
class AnnounceRecorder {
public:
    AnnounceRecorder();
    ~AnnounceRecorder();
    QStringList said;
    QList<QWidget*> from; // the widget each was said from
};

// WCAG's contrast ratio of two colours, from 1 (the same luminance) to 21
// (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The accessibility tree under a widget as assistive technology reads it
// through QAccessible, one line per object: its object name (an unnamed one
// as parent[index]), its role and its name, indented by depth.
QStringList AccessibleTree(QWidget* top);
