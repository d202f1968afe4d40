#include "TEdit.h"

#include "Events.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>

namespace {
constexpr int BorderHeight = 8;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &TEdit::FocusChanged);
}

std::string TEdit::Text() const
{
    return text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    setText(QString::fromStdString(text));
}

int TEdit::AutoHeight() const
{
    return fontMetrics().height() + BorderHeight;
}

void TEdit::FocusChanged(QWidget* old, QWidget* now)
{
    // Window deactivation (now == nullptr) and modal boxes (another window) are
    // not an exit: the focus comes back here afterwards.
    if (old == this && now && now->window() == window()) {
        // The focus change is still being delivered (perhaps inside a mouse
        // press): an error from the handler is reported once it is complete.
        DeferErrorReports deferred;
        emit Exit();
    }
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Entering by keyboard selects the whole text, also over a partial selection.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        selectAll();
}

void TEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && height() != AutoHeight())
        resize(width(), AutoHeight());
}
