#include "TForm.h"

#include "TEdit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include <cmath>

namespace {

int Scale(int value, int numerator, int denominator)
{
    return int(std::lround(double(value) * numerator / denominator));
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
    setFocusPolicy(Qt::NoFocus);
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
            own.setPixelSize(Scale(DesignPixelSize(own), measured, DesignTextHeight));
            control->setFont(own);
        }
        QRect r = control->geometry();
        if (measured != DesignTextHeight) {
            const int left = Scale(r.left(), measured, DesignTextHeight);
            const int top = Scale(r.top(), measured, DesignTextHeight);
            const int right = Scale(r.left() + r.width(), measured, DesignTextHeight);
            const int bottom = Scale(r.top() + r.height(), measured, DesignTextHeight);
            r = QRect(left, top, right - left, bottom - top);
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

void TForm::FitOuterSize()
{
    // The stored size is the outer one: the client area gets what the window
    // system's frame leaves of it.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client = outerSize_ - frame;
    if (client != size())
        resize(client);
    if (position_ == QLatin1String("poScreenCenter")) {
        if (const QScreen* s = screen()) {
            const QRect area = s->geometry();
            move(area.x() + (area.width() - outerSize_.width()) / 2,
                 area.y() + (area.height() - outerSize_.height()) / 2);
        }
    }
}

bool TForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!placed_) {
            FitOuterSize();
            placed_ = true;
        }
        break;
    case QEvent::WindowActivate:
        // The frame is known only once the window manager has framed the window.
        if (!framed_ && frameGeometry().size() != geometry().size()) {
            framed_ = true;
            FitOuterSize();
        }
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
