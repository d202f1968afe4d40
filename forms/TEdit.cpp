// SPDX-License-Identifier: MIT
#include "TEdit.h"

#include "ErrorReport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <limits>

namespace {
constexpr int BorderHeight = 8;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // No validator and no length limit short of Qt's own: whatever is typed or
    // pasted reaches the conversion whole and gets its message there.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = !showing_; });
    connect(this, &QLineEdit::textChanged, this, &TEdit::Changed);
}

void TEdit::Changed()
{
    if (showing_)
        return;
    // QLineEdit signals a user's edit (its undo and redo too) just before the
    // change; any other change was the program's, which starts the history
    // anew. A user's edit after the large one was undone ends its redo.
    if (!edited_ || (large_ && large_->undone))
        large_.reset();
    edited_ = false;
}

bool TEdit::IsLarge(const QString& inserted, int removed) const
{
    return inserted.size() + qsizetype(removed) > LargeEdit;
}

void TEdit::ReplaceSelectionAtOnce(const QString& with)
{
    const State before = Current();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    QString after = before.text;
    after.replace(start, selectionLength(), with);
    // setText keeps no history: nothing of this edit is kept but the two texts.
    showing_ = true;
    setText(after);
    setCursorPosition(start + int(with.size()));
    setModified(true);
    large_ = Step{before, Current()};
    emit textEdited(text());
    showing_ = false;
}

TEdit::State TEdit::Current() const
{
    return {text(), cursorPosition(), selectionStart(), selectionLength(), isModified()};
}

void TEdit::Show(const State& state)
{
    showing_ = true;
    setText(state.text);
    if (state.selectionLength == 0)
        setCursorPosition(state.cursor);
    else if (state.cursor == state.selectionStart) // the cursor at whichever end it was
        setSelection(state.selectionStart + state.selectionLength, -state.selectionLength);
    else
        setSelection(state.selectionStart, state.selectionLength);
    setModified(state.modified);
    emit textEdited(text());
    showing_ = false;
}

bool TEdit::CanUndo() const
{
    return !isReadOnly() && (isUndoAvailable() || (large_ && !large_->undone));
}

bool TEdit::CanRedo() const
{
    return !isReadOnly() && (isRedoAvailable() || (large_ && large_->undone));
}

void TEdit::Undo()
{
    if (isReadOnly())
        return;
    if (isUndoAvailable() || !large_ || large_->undone) {
        undo();
        return;
    }
    // Setting the text drops whatever QLineEdit could still redo above it.
    Show(large_->before);
    large_->undone = true;
}

void TEdit::Redo()
{
    if (isReadOnly())
        return;
    if (!large_ || !large_->undone) {
        redo();
        return;
    }
    Show(large_->after);
    large_->undone = false;
}

void TEdit::Paste()
{
    if (isReadOnly())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (IsLarge(text, selectionLength()))
        ReplaceSelectionAtOnce(text);
    else
        paste();
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly()) {
        // Undo and redo are QLineEdit's unless they reach the large edit.
        if (event == QKeySequence::Undo && !isUndoAvailable() && CanUndo()) {
            Undo();
            event->accept();
            return;
        }
        if (event == QKeySequence::Redo && !isRedoAvailable() && CanRedo()) {
            Redo();
            event->accept();
            return;
        }
        if (event == QKeySequence::Paste) {
            // Ctrl+Shift+Insert pastes X11's primary selection, as in QLineEdit.
            const bool selection = event->key() == Qt::Key_Insert
                                   && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                   && QGuiApplication::clipboard()->supportsSelection();
            const QString text = QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
            if (IsLarge(text, selectionLength())) {
                ReplaceSelectionAtOnce(text);
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // X11's middle click pastes the primary selection where the press put the
    // cursor, over no selection.
    if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (IsLarge(text, 0)) {
            deselect();
            ReplaceSelectionAtOnce(text);
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent* event)
{
    // Dragging out of a box is off (QLineEdit's default), so a drop is always
    // text from elsewhere: it goes in where it was let go, over no selection.
    const QString text = event->mimeData()->text();
    if (isReadOnly() || !IsLarge(text, 0)) {
        QLineEdit::dropEvent(event);
        return;
    }
    const int at = cursorPositionAt(event->position().toPoint());
    deselect();
    setCursorPosition(at);
    ReplaceSelectionAtOnce(text);
    event->acceptProposedAction();
    if (!hasFocus()) {
        // The caret drawn while the drag was over the box goes with it.
        QDragLeaveEvent leave;
        QLineEdit::dragLeaveEvent(&leave);
    }
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // QLineEdit's own menu, whose Undo, Redo and Paste go the ways above. Qt
    // 6.4 names none of its actions: they are known by QLineEdit's texts.
    QMenu* menu = createStandardContextMenu();
    auto own = [&](const char* text, void (TEdit::*run)(), std::optional<bool> enabled) {
        const QString label = QCoreApplication::translate("QLineEdit", text);
        for (QAction* action : menu->actions()) {
            if (!action->text().startsWith(label))
                continue;
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, run);
            if (enabled)
                action->setEnabled(*enabled);
        }
    };
    own("&Undo", &TEdit::Undo, CanUndo());
    own("&Redo", &TEdit::Redo, CanRedo());
    own("&Paste", &TEdit::Paste, std::nullopt);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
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

void TEdit::FocusLeft()
{
    // The focus change is still being delivered (perhaps inside a mouse
    // press): an error from the handler is reported once it is complete.
    DeferErrorReports deferred;
    emit Exit();
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Every text that converts is plain ASCII, and a Japanese input method
    // that is on would compose full-width "１２", which the conversion rejects,
    // and take Tab and Enter for its own. fcitx5 and ibus with mozc read none
    // of the input hints; a box that says it takes no input method is the one
    // thing they honour: its keys arrive as typed and the user's input method
    // state is left as it was for every other window.
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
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
