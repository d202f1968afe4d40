// SPDX-License-Identifier: MIT
#include "FormTest.h"

#include "Announce.h"
#include "Application.h"
#include "MessageBeep.h"
#include "TForm.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMetaEnum>
#include <QOperatingSystemVersion>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <utility>

// Call before the QApplication is constructed: Qt reads the platform and the scale factor at that
// point, and later changes have no effect. Values already set in the environment win, so a run on
// a real screen stays possible.
void PrepareFormTest()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Wine hands no QT_* variable on, so the Windows build's tests get the
    // screen's scale factor under a name of ours (tests/windows/wine.sh).
    if (qEnvironmentVariableIsSet("MIXCALC_QT_SCALE_FACTOR") && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", qgetenv("MIXCALC_QT_SCALE_FACTOR"));
}

namespace {
// The common format of Placements and PlacementsOf, for example "box 8,16 75x23". Both must go
// through it so that expected and actual lists can be compared as strings.
QString Placed(const QString& name, const QRect& r)
{
    return QStringLiteral("%1 %2,%3 %4x%5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

QStringList Placements(const std::vector<Placement>& table)
{
    QStringList placed;
    for (const Placement& p : table)
        placed << Placed(p.name, p.rect);
    return placed;
}

// Lists direct child widgets only, in the order of children(). That is the order in which they
// were added unless a widget has been raised or lowered, so a comparison with Placements checks
// the order as well.
QStringList PlacementsOf(const QWidget* form)
{
    QStringList placed;
    for (const QObject* child : form->children())
        if (child->isWidgetType())
            placed << Placed(child->objectName(), static_cast<const QWidget*>(child)->geometry());
    return placed;
}

QStringList Texts(const QWidget* form, const QStringList& boxes)
{
    QStringList texts;
    for (const QString& name : boxes)
        texts << Find<QLineEdit>(form, name)->text();
    return texts;
}

// Keeps a modal box that nobody answers from hanging the run, since the box's own event loop still
// fires the timer. One call per process is enough: another would connect a second handler to the
// same timer and count twice per tick.
void CloseStrayBoxes()
{
    static QTimer watchdog;
    // A QPointer turns null when its box is destroyed, so a new box at the same address is not
    // taken for the old one.
    static QPointer<QWidget> seen;
    static int ticks = 0;
    watchdog.setInterval(500);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box != seen) {
            seen = box;
            ticks = 0;
            return;
        }
        // The tick that first sees a box sets the count to 0 and four more must follow, so a box
        // is closed about 2 to 2.5 seconds after it opens. WithModalBoxes polls every 10 ms and
        // normally answers its boxes long before.
        if (++ticks >= 4) {
            QString what = box->windowTitle();
            if (auto* message = qobject_cast<QMessageBox*>(box))
                what += QStringLiteral(": ") + message->text();
            box->close();
            // The test that opened it fails, where it stands.
            QTest::qFail(qPrintable(QStringLiteral("a modal box no test step expected: ") + what), __FILE__, __LINE__);
        }
    });
    watchdog.start();
}

UiForm ReadUiForm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    UiForm form;
    QXmlStreamReader xml(&file);
    // depth 1: the form's <widget>, depth 2: its controls
    int widgetDepth = 0;
    QString current;
    // Expects the reader on the <rect> start tag and leaves it on the end tag. After
    // readElementText the reader stands on the child's end tag, so name() still gives x, y, width
    // or height. Their order does not matter, as moveLeft and moveTop keep the size.
    auto readRect = [&xml] {
        QRect r;
        while (xml.readNextStartElement()) {
            const int v = xml.readElementText().toInt();
            if (xml.name() == u"x")
                r.moveLeft(v);
            else if (xml.name() == u"y")
                r.moveTop(v);
            else if (xml.name() == u"width")
                r.setWidth(v);
            else if (xml.name() == u"height")
                r.setHeight(v);
        }
        return r;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"widget") {
            --widgetDepth;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"widget") {
            // Deeper widgets are counted so that their end tags balance, but they are not listed,
            // and their geometry is skipped.
            ++widgetDepth;
            current = xml.attributes().value(QLatin1String("name")).toString();
            if (widgetDepth == 1)
                form.name = current;
            else if (widgetDepth == 2)
                form.controls.push_back({current, QRect()});
        } else if (xml.name() == u"property" && xml.attributes().value(QLatin1String("name")) == u"geometry" && widgetDepth <= 2) {
            // Moves the reader onto <rect>, where readRect has to start.
            if (!xml.readNextStartElement() || xml.name() != u"rect")
                qFatal("%s: the geometry of %s is no rect", qPrintable(path), qPrintable(current));
            const QRect r = readRect();
            if (widgetDepth == 1)
                form.geometry = r;
            else
                form.controls.back().rect = r;
        } else if (xml.name() == u"tabstop") {
            form.tabStops << xml.readElementText();
        }
    }
    if (xml.hasError() || form.name.isEmpty())
        qFatal("%s: no form (%s)", qPrintable(path), qPrintable(xml.errorString()));
    return form;
}

namespace {
// v * measured / 15 to the nearest whole pixel (v * measured is a whole
// number, so no value lies halfway).
int ScaledEdge(int v, int measured)
{
    // Adding half the divisor before dividing rounds to nearest. With a design height of 15 and
    // measured 20, v = 11 gives (440 + 15) / 30 = 15, for 14.67. This holds for v >= 0, as integer
    // division truncates towards zero.
    return (2 * v * measured + TForm::DesignTextHeight) / (2 * TForm::DesignTextHeight);
}
} // namespace

QRect ExpectedScaledRect(const QRect& design, int measured)
{
    // Each edge on its own, so that neighbours stay neighbours; a control keeps
    // at least a pixel each way.
    const int left = ScaledEdge(design.x(), measured), top = ScaledEdge(design.y(), measured);
    // Scales the far edge, not the width. From 15 to 20, a control at x = 1 with width 1 runs from
    // 1 to 3, and a neighbour designed at x = 2 starts at 3 as well; a width scaled by itself
    // would be 1 and leave a gap.
    const int right = std::max(ScaledEdge(design.x() + design.width(), measured), left + 1);
    const int bottom = std::max(ScaledEdge(design.y() + design.height(), measured), top + 1);
    return QRect(left, top, right - left, bottom - top);
}

QSize ExpectedClientSize(const QSize& storedOuter, const QMargins& frame, int measured)
{
    // What the frame leaves of the stored size, grown (never shrunk) with text
    // taller than designed.
    const int w = storedOuter.width() - frame.left() - frame.right();
    const int h = storedOuter.height() - frame.top() - frame.bottom();
    // With smaller text the client area keeps its size, although ExpectedScaledRect still shrinks
    // the controls.
    if (measured <= TForm::DesignTextHeight)
        return QSize(w, h);
    return QSize(ScaledEdge(w, measured), ScaledEdge(h, measured));
}

// The form must have its native window, since windowHandle() is null before that. A failed check
// returns from this function only, so a caller that goes on should look at
// QTest::currentTestFailed().
void CheckScaledLayout(const TForm* form, const std::vector<Placement>& design)
{
    const int m = form->MeasuredTextHeight();
    // The offscreen platform reports a thin frame of its own.
    const QMargins frame = form->windowHandle()->frameMargins();
    const QSize client = ExpectedClientSize(form->OuterSize(), frame, m);
    QCOMPARE(form->size(), client);
    const QRect area(QPoint(0, 0), client);
    std::vector<QRect> placed;
    for (const Placement& p : design) {
        const auto* w = Find(form, p.name);
        const QRect r = w->geometry();
        QRect want = ExpectedScaledRect(p.rect, m);
        // A line edit's height follows the font and not the design: text 20 pixels high gives 28,
        // whatever p.rect says.
        if (qobject_cast<const QLineEdit*>(w))
            want.setHeight(m + 8); // the font's cell and the border
        if (r != want)
            QFAIL(qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, expected %6,%7 %8x%9 (text %10 pixels high)")
                                 .arg(p.name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                 .arg(want.x()).arg(want.y()).arg(want.width()).arg(want.height()).arg(m)));
        QVERIFY2(r.width() >= 1 && r.height() >= 1, qPrintable(p.name));
        QVERIFY2(area.contains(r), qPrintable(QStringLiteral("%1 lies outside the client area").arg(p.name)));
        placed.push_back(r);
    }
    // Compares just the pairs that were apart in the design, so intended overlaps pass. The
    // indexes of placed and design match because any failure above has already returned.
    for (size_t i = 0; i < design.size(); ++i)
        for (size_t j = i + 1; j < design.size(); ++j)
            if (!design[i].rect.intersects(design[j].rect))
                QVERIFY2(!placed[i].intersects(placed[j]),
                         qPrintable(QStringLiteral("%1 overlaps %2").arg(design[i].name, design[j].name)));
}

// Check the result: without an active window there is no focus widget, and Type and Press then do
// nothing, without a failure.
bool ShowActive(QWidget* form)
{
    form->show();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

QWidget* Focused()
{
    return QApplication::focusWidget();
}

QString FocusedName()
{
    QWidget* w = Focused();
    if (!w)
        return QStringLiteral("(none)");
    // A radio button stands for its group.
    if (qobject_cast<QAbstractButton*>(w) && w->objectName().isEmpty() && w->parentWidget())
        return w->parentWidget()->objectName();
    return w->objectName();
}

void Type(const QString& text)
{
    for (const QChar c : text) {
        // Looked up again for each character, because a key may move the focus; the rest of the
        // text then goes to the new widget.
        QWidget* w = Focused();
        if (!w)
            return;
        if (c.unicode() < 0x80)
            QTest::keyClicks(w, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* w = Focused())
        QTest::keyClick(w, key, modifiers);
}

// Notes the focus before each press, so the list begins with the starting widget and leaves out
// the one reached by the last press. Three presses from A in the order A, B, C, D give A, B, C and
// end on D.
QStringList FocusWalk(int presses, Qt::Key key)
{
    QStringList visited;
    for (int i = 0; i < presses; ++i) {
        visited << FocusedName();
        Press(key);
    }
    return visited;
}

void TypeInto(QWidget* box, const QString& text)
{
    box->setFocus(Qt::TabFocusReason);
    // Selecting the old content makes the typing replace it. For an empty text Type would send
    // nothing, hence the Delete key.
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    if (text.isEmpty())
        Press(Qt::Key_Delete);
    else
        Type(text);
}

// action is expected to block in the event loop of each box it opens; the timer fires inside that
// loop, records the box and answers it, which lets action continue. Boxes come back in the order
// they were seen.
std::vector<SeenBox> WithModalBoxes(const std::function<void()>& action,
                                    const std::function<void(QMessageBox*)>& inBox)
{
    std::vector<SeenBox> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("seen").toBool())
            return;
        // Set before inBox runs, because inBox may process events and let the timer fire again on
        // the same box. The mark lives on the box itself, so a later box at the same address
        // starts unmarked.
        box->setProperty("seen", true);
        SeenBox s;
        s.title = box->windowTitle();
        s.text = box->text();
        s.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            s.buttons << b->text();
        s.applicationModal = box->windowModality() == Qt::ApplicationModal;
        s.owner = box->parentWidget();
        seen.push_back(s);
        // inBox gets the box while it is still open and must not delete it, as its buttons are
        // used right afterwards.
        if (inBox)
            inBox(box);
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

void CheckErrorBox(const std::vector<SeenBox>& seen, const QString& text)
{
    // Has to come first: on a mismatch QCOMPARE returns, which keeps seen[0] below from reading an
    // empty vector.
    QCOMPARE(int(seen.size()), 1);
    QCOMPARE(seen[0].text, text);
    QCOMPARE(seen[0].title, Application->Title());
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].buttons, QStringList{"OK"});
    QVERIFY(seen[0].applicationModal);
}

// The hook holds this, so the recorder must stay in place while it is set. The destructor clears
// the hook and does not restore an earlier one, so two recorders should not overlap.
BeepRecorder::BeepRecorder()
{
    SetMessageBeepHook([this](unsigned type) { beeps.push_back(type); });
}

BeepRecorder::~BeepRecorder()
{
    SetMessageBeepHook(nullptr);
}

std::vector<unsigned> ErrorBoxSounds()
{
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        return {0x10};
    return {};
}

AnnounceRecorder::AnnounceRecorder()
{
    // said and from grow together: the entry at one index in both belongs to the same
    // announcement.
    SetAnnounceHook([this](const QString& text, QWidget* speaker) {
        said.append(text);
        from.append(speaker);
    });
}

AnnounceRecorder::~AnnounceRecorder()
{
    SetAnnounceHook(nullptr);
}

namespace {
// Writes a row for the element itself and then its children, two blanks deeper per level. An
// element without an object name is called by its place under its parent: child 2 of "box" becomes
// "box[2]", and that one's first child "box[2][0]".
void AccessibleRows(QAccessibleInterface* iface, const QString& fallback, int depth, QStringList& rows)
{
    QString object = iface->object() ? iface->object()->objectName() : QString();
    if (object.isEmpty())
        object = fallback;
    const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role());
    // Passing all four strings in one arg() call replaces them in a single pass, so a percent sign
    // in an accessible name is not taken for a placeholder.
    rows << QStringLiteral("%1%2 %3 %4")
                .arg(QString(2 * depth, u' '), object, QLatin1String(role ? role : "?"),
                     iface->text(QAccessible::Name));
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface* child = iface->child(i))
            AccessibleRows(child, QStringLiteral("%1[%2]").arg(object).arg(i), depth + 1, rows);
        else
            rows << QStringLiteral("%1(no child %2)").arg(QString(2 * depth + 2, u' ')).arg(i);
    }
}
} // namespace

QStringList AccessibleTree(QWidget* top)
{
    QStringList rows;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(top))
        AccessibleRows(iface, QStringLiteral("(top)"), 0, rows);
    return rows;
}

// The WCAG contrast ratio, from 1 for equal colours to 1.05 / 0.05 = 21 for black and white,
// whichever comes first. Alpha is ignored.
double ContrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // The braces matter: the list form of std::minmax returns values, while the two-argument form
    // would return references to temporaries that are gone by the next line.
    const auto [dark, light] = std::minmax({luminance(a), luminance(b)});
    return (light + 0.05) / (dark + 0.05);
}
