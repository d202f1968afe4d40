#include "TEdit.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>

#include <limits>

namespace {
constexpr int BorderHeight = 8;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // No validator and no length limit short of Qt's own: whatever is typed or
    // pasted reaches the conversion whole and gets its message there.
    setMaxLength(std::numeric_limits<int>::max());
    setInputMethodHints(InputHints);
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
    if (old == this && now && now->window() == window())
        emit Exit();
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
