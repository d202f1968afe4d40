// SPDX-License-Identifier: MIT
#include "TEdit.h"

#include "ErrorReport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>

#include <limits>
#include <functional>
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
}

void TEdit::Changed(const QString& text)
{
    // Every edit of the user's goes through ReplaceSelection, which says so;
    // any other change was the program's.
    canUndo_ = userEdit_;
    userEdit_ = false;
    shown_ = text;
}

void TEdit::ReplaceSelection(const QString& with)
{
    if (isReadOnly())
        return;
    const bool selected = hasSelectedText();
    const int start = selected ? selectionStart() : cursorPosition();
    const int length = selected ? selectionLength() : 0;
    if (length == 0 && with.isEmpty())
        return;
    QString after = shown_;
    after.replace(start, length, with);
    const QString before = shown_;
    // setText starts QLineEdit's history anew: nothing of this edit is kept
    // but the text before it, for our one level of undo.
    userEdit_ = true;
    setText(after);
    undoText_ = before;
    setCursorPosition(start + int(with.size()));
    setModified(true);
    emit textEdited(shown_);
}

void TEdit::Paste(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    ReplaceSelection(text);
}

void TEdit::Cut()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    copy();
    ReplaceSelection({});
}

void TEdit::RemoveBackward(bool word)
{
    if (!hasSelectedText()) {
        if (word) {
            cursorWordBackward(true);
        } else if (const int at = cursorPosition(); at > 0) {
            // One code point back, as QLineEdit's Backspace: a combining mark
            // goes alone, a surrogate pair whole.
            const bool pair = at > 1 && shown_.at(at - 1).isLowSurrogate() && shown_.at(at - 2).isHighSurrogate();
            setSelection(at, pair ? -2 : -1);
        }
    }
    ReplaceSelection({});
}

void TEdit::RemoveForward(bool word)
{
    if (!hasSelectedText()) {
        if (word)
            cursorWordForward(true);
        else
            cursorForward(true, 1); // one character as shown, as QLineEdit's Delete
    }
    ReplaceSelection({});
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

bool TEdit::EditByKey(QKeyEvent* event)
{
    // The keys with which QLineEdit edits, with its meanings; the others (moving,
    // selecting, copying) stay QLineEdit's.
    if (event == QKeySequence::Paste) {
        const bool selection = event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                               && QGuiApplication::clipboard()->supportsSelection();
        Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (event == QKeySequence::Cut) {
        Cut();
    } else if (event == QKeySequence::DeleteEndOfLine) {
        setSelection(cursorPosition(), int(shown_.size()) - cursorPosition());
        Cut();
    } else if (event == QKeySequence::DeleteCompleteLine) {
        selectAll();
        Cut();
    } else if (event == QKeySequence::Delete) {
        RemoveForward(false);
    } else if (event == QKeySequence::DeleteEndOfWord) {
        RemoveForward(true);
    } else if (event == QKeySequence::DeleteStartOfWord) {
        RemoveBackward(true);
    } else if (event->key() == Qt::Key_Backspace) {
        RemoveBackward(event->modifiers() & Qt::ControlModifier);
    } else {
        // Text as QLineEdit takes it: printable, and not with Ctrl alone (AltGr
        // is Ctrl+Alt).
        const QString text = event->text();
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (text.isEmpty() || mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
            return false;
        const QChar c = text.at(0);
        if (!c.isPrint() && c.category() != QChar::Other_Format && c.category() != QChar::Other_PrivateUse
            && !(c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()))
            return false;
        ReplaceSelection(text);
    }
    return true;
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
    if (!isReadOnly() && EditByKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // X11's middle click pastes the primary selection where the press put the
    // cursor.
    if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        Paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent* event)
{
    // Dragging out of a box is off (QLineEdit's default), so a drop is always
    // text from elsewhere: it goes in where it was let go.
    const QString text = event->mimeData()->text();
    if (isReadOnly() || text.isEmpty()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const int at = cursorPositionAt(event->position().toPoint());
    deselect();
    setCursorPosition(at);
    ReplaceSelection(text);
    event->acceptProposedAction();
    if (!hasFocus()) {
        // The caret drawn while the drag was over the box goes with it.
        QDragLeaveEvent leave;
        QLineEdit::dragLeaveEvent(&leave);
    }
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // QLineEdit's own menu edits through its per-character history, and Qt 6.4
    // gives its actions no names to find them by: the menu is built here, with
    // QLineEdit's translated texts and the standard actions' names, and without
    // Redo (our second Undo).
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("qt_edit_menu"));
    const bool shortcuts = QGuiApplication::styleHints()->showShortcutsInContextMenus();
    auto add = [&](const char* name, const char* text, QKeySequence::StandardKey key, bool enabled,
                   std::function<void()> run) {
        QString label = QCoreApplication::translate("QLineEdit", text);
        if (shortcuts && key != QKeySequence::UnknownKey)
            label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        const QString id = QLatin1String(name);
        QAction* action = menu.addAction(QIcon::fromTheme(id == QLatin1String("select-all") ? QStringLiteral("edit-select-all") : id), label);
        action->setObjectName(id);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, std::move(run));
    };
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText() && echoMode() == Normal;
    if (editable) {
        add("edit-undo", "&Undo", QKeySequence::Undo, CanUndo(), [this] { Undo(); });
        menu.addSeparator();
        add("edit-cut", "Cu&t", QKeySequence::Cut, selected, [this] { Cut(); });
    }
    add("edit-copy", "&Copy", QKeySequence::Copy, selected, [this] { copy(); });
    if (editable) {
        add("edit-paste", "&Paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
            [this] { Paste(); });
        add("edit-delete", "Delete", QKeySequence::UnknownKey, selected, [this] { ReplaceSelection({}); });
    }
    menu.addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, !shown_.isEmpty() && selectedText().size() < shown_.size(),
        [this] { selectAll(); });
    menu.exec(event->globalPos());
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
