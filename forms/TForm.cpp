// SPDX-License-Identifier: MIT
#include "TForm.h"

#include "FormAccessible.h"
#include "Platform.h"
#include "TEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QWindow>

#include <cmath>
#include <utility>

namespace {

int Scale(int value, int numerator, int denominator)
{
    return int(std::lround(double(value) * numerator / denominator));
}

// A design font the font database lacks is named by its stand-ins (the
// application's font substitutions) before its first use: otherwise each new
// size first fails to match, then sorts every font for fallbacks.
bool NameStandIns(QFont& font)
{
    QStringList families;
    bool substituted = false;
    for (const QString& family : font.families()) {
        const QStringList standIns = QFont::substitutes(family);
        families << (standIns.isEmpty() ? QStringList{family} : standIns);
        substituted = substituted || !standIns.isEmpty();
    }
    if (substituted)
        font.setFamilies(families);
    return substituted;
}

} // namespace

int DesignPixelSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return int(std::lround(font.pointSizeF() * TForm::DesignPixelsPerInch / 72.0));
}

TForm::TForm(QWidget* parent) : QWidget(parent)
{
    InstallFormAccessibility();
    setFocusPolicy(Qt::NoFocus);
    settled_.setSingleShot(true);
    settled_.setInterval(500);
    connect(&settled_, &QTimer::timeout, this, &TForm::Settled);
    frameWait_.setSingleShot(true);
    frameWait_.setInterval(500);
    connect(&frameWait_, &QTimer::timeout, this, &TForm::NoFrameSeen);
}

void TForm::Loaded()
{
    outerSize_ = size();
    ScaleToScreen();
    FocusFirstControl();
}

void TForm::ScaleToScreen()
{
    // The form font follows the screen's resolution, in whole pixels.
    QFont formFont = font();
    const int dpi = logicalDpiY();
    formFont.setPixelSize(Scale(DesignPixelSize(formFont), dpi, DesignPixelsPerInch));
    setFont(formFont);

    // Then everything follows the measured text height.
    const int measured = QFontMetrics(formFont).height();
    measuredTextHeight_ = measured;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->testAttribute(Qt::WA_SetFont)) {
            QFont own = control->font();
            NameStandIns(own);
            own.setPixelSize(Scale(DesignPixelSize(own), measured, DesignTextHeight));
            control->setFont(own);
        }
        QRect r = control->geometry();
        if (measured != DesignTextHeight) {
            // Edge by edge, so that neighbours stay neighbours; but a control
            // never rounds away to nothing (a one-pixel bar at 80 % would).
            auto span = [measured](int from, int extent) {
                const int lo = Scale(from, measured, DesignTextHeight);
                int hi = Scale(from + extent, measured, DesignTextHeight);
                if (extent >= 1 && hi <= lo)
                    hi = lo + 1;
                return std::pair{lo, hi - lo};
            };
            const auto [left, width] = span(r.left(), r.width());
            const auto [top, height] = span(r.top(), r.height());
            r = QRect(left, top, width, height);
        }
        if (const auto* edit = qobject_cast<TEdit*>(control))
            r.setHeight(edit->AutoHeight());
        control->setGeometry(r);
    }
}

void TForm::FocusFirstControl()
{
    // The first control of the tab order takes the focus, its text selected, so
    // that typing replaces it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() && isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->selectAll();
            return;
        }
    }
}

QSize TForm::ClientSizeFor(const QMargins& frame) const
{
    const QSize stored = outerSize_ - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (measuredTextHeight_ <= DesignTextHeight)
        return stored;
    return QSize(Scale(stored.width(), measuredTextHeight_, DesignTextHeight),
                 Scale(stored.height(), measuredTextHeight_, DesignTextHeight));
}

void TForm::Place()
{
    placeQueued_ = false;
    if (!placing_)
        return;
    // A window manager that insists on its own placement is not fought for ever.
    if (++placeAttempts_ > 50) {
        StopPlacing();
        return;
    }
    // The frame is known only some time after the window is mapped, and while
    // it is being reparented Qt can report nonsense, so only a plausible frame
    // counts.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const int limit = std::min(outerSize_.width(), outerSize_.height()) / 3;
    for (const int side : {frame.left(), frame.top(), frame.right(), frame.bottom()})
        if (side < 0 || side > limit)
            return;
    const QSize client = ClientSizeFor(frame);
    if (size() != client)
        resize(client);
    bool placed = true;
    if (position_ == QLatin1String("poScreenCenter")) {
        if (const QScreen* s = screen()) {
            const QSize outer = client + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
            const QRect area = s->geometry();
            const QPoint centred(area.x() + (area.width() - outer.width()) / 2,
                                 area.y() + (area.height() - outer.height()) / 2);
            // A window's pos() is that of its frame.
            if (pos() != centred) {
                move(centred);
                placed = false;
            }
        }
    }
    // Once framed and in place for a moment (a late configure from the window
    // manager can still undo a move), the window is the user's to move and size.
    // Without a frame, NoFrameSeen ends the placing.
    if (placed && !frame.isNull() && size() == client)
        settled_.start();
    else
        settled_.stop();
}

void TForm::Settled()
{
    Place();
    if (placing_ && !settled_.isActive()) // Place() found something to mend
        return;
    StopPlacing();
}

void TForm::NoFrameSeen()
{
    // No window manager, or one that draws no frames: the window was sized and
    // centred when it was shown, and is left where it is from now on.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (!placing_ || !frame.isNull())
        return;
    Place();
    StopPlacing();
}

void TForm::QueuePlace()
{
    if (placing_ && !placeQueued_) {
        placeQueued_ = true;
        QMetaObject::invokeMethod(this, &TForm::Place, Qt::QueuedConnection);
    }
}

void TForm::StopPlacing()
{
    placing_ = false;
    settled_.stop();
    frameWait_.stop();
    qApp->removeEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (placing_) {
        // A window that is mapped and still has no frame half a second later
        // will not get one.
        if (event->type() == QEvent::Expose && watched == windowHandle() && !frameWaitStarted_
            && windowHandle()->isExposed()) {
            frameWaitStarted_ = true;
            frameWait_.start();
        }
        // The user's first press in the window ends the placing, framed or not.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
            const auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->window() == this)
                StopPlacing();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        // The description sets the form font first, before it creates the
        // controls that measure text in it.
        if (QFont f = font(); NameStandIns(f))
            setFont(f);
        break;
    case QEvent::Show:
        if (!shown_) {
            shown_ = true;
            if (OnWayland()) {
                // A Wayland client cannot place its window: it is only sized.
                resize(ClientSizeFor(windowHandle() ? windowHandle()->frameMargins() : QMargins()));
                break;
            }
            placing_ = true;
            qApp->installEventFilter(this);
            resize(ClientSizeFor(QMargins()));
            Place();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // Framing the window moves it; each move is a chance to see the frame.
        QueuePlace();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // While a button or radio button has the focus, a mnemonic letter alone
    // clicks its button, as Alt and the letter do anywhere in the form.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && qobject_cast<QAbstractButton*>(focusWidget())
        && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        const QKeySequence wanted(Qt::ALT | Qt::Key(event->key()));
        for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == wanted) {
                b->animateClick();
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}
