// SPDX-License-Identifier: MIT
#include "TForm.h"

#include "DescriptionEnum.h"
#include "FormAccessible.h"
#include "TEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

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
    ReadDescriptionValuesByName<TPosition>("Position");
    InstallFormAccessibility();
    setFocusPolicy(Qt::NoFocus);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &TForm::FocusChanged);
}

void TForm::setPosition(TPosition position)
{
    position_ = KnownDescriptionValue(position, objectName() + QStringLiteral(".Position"));
}

TForm::~TForm()
{
    // QWidget's destructor closes the window, which moves the focus: by then
    // this is a TForm no more.
    disconnect(focusWatch_);
}

void TForm::FocusChanged(QWidget* old, QWidget* now)
{
    // An edit box of this form is left for another control of its window.
    // Window deactivation (now == nullptr) and modal boxes (another window) are
    // not an exit: the focus comes back to the box afterwards.
    auto* box = qobject_cast<TEdit*>(old);
    if (box && now && isAncestorOf(box) && now->window() == box->window())
        box->FocusLeft();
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
        placement_.Start(position_ == poScreenCenter);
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
