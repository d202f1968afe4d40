// SPDX-License-Identifier: MIT
#include "TEdit.h"

#include "Events.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

#include <limits>
#include <memory>

namespace {
constexpr int BorderHeight = 8;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // No validator and no length limit short of Qt's own: whatever is typed or
    // pasted reaches the conversion whole and gets its message there.
    setMaxLength(std::numeric_limits<int>::max());
    connect(qApp, &QApplication::focusChanged, this, &TEdit::FocusChanged);
    connect(this, &QLineEdit::textChanged, this, &TEdit::Changed);
    connect(this, &QLineEdit::textEdited, this, &TEdit::Edited);
}

void TEdit::Changed(const QString& text)
{
    if (forgetting_)
        return;
    shown_ = text;
    // QLineEdit signals a user's edit just before the change itself; any other
    // change was the program's.
    canUndo_ = edited_;
    edited_ = false;
}

void TEdit::Edited()
{
    undoText_ = shown_;
    edited_ = true;
    // QLineEdit keeps every edit for its own undo, character by character:
    // a hundred large pastes would hold on to a hundred copies. Once the edit
    // is complete, its history is dropped; ours is the one level above.
    if (!forgetQueued_) {
        forgetQueued_ = true;
        QMetaObject::invokeMethod(this, &TEdit::ForgetHistory, Qt::QueuedConnection);
    }
}

void TEdit::ForgetHistory()
{
    forgetQueued_ = false;
    if (!isUndoAvailable() && !isRedoAvailable())
        return;
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    const bool modified = isModified();
    forgetting_ = true;
    setText(shown_); // the same text, without its history
    forgetting_ = false;
    if (start >= 0 && length > 0) {
        // The cursor stays at whichever end of the selection it was.
        if (cursor == start)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    } else {
        setCursorPosition(cursor);
    }
    setModified(modified);
}

void TEdit::Undo()
{
    if (!CanUndo())
        return;
    const QString now = shown_;
    setText(undoText_);
    undoText_ = now;
    canUndo_ = true;
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Undo) {
        Undo();
        event->accept();
        return;
    }
    if (event == QKeySequence::Redo) {
        event->accept(); // the second Undo is the redo
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's Undo and Redo are QLineEdit's own, over a history that is
    // dropped after every edit: Undo becomes ours, Redo goes.
    // They are known by their (translated) texts.
    const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
    const QString redo = QCoreApplication::translate("QLineEdit", "&Redo");
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(undo)) {
            action->disconnect();
            action->setEnabled(CanUndo());
            connect(action, &QAction::triggered, this, &TEdit::Undo);
        } else if (action->text().startsWith(redo)) {
            action->setVisible(false);
        }
    }
    menu->exec(event->globalPos());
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
