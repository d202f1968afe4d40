// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

#include <optional>
#include <string>

// An edit box. Its height follows its font; Exit fires when the keyboard focus
// moves from it to another control of the same form, before any click that the
// move belongs to (the form it lies in, a TForm, watches the focus for all its
// boxes).
//
// Editing is QLineEdit's own: typing, deleting, cutting, the menu, undo and
// redo behave as every line edit of the desktop. The one exception is a large
// text that arrives at once (see LargeEdit).
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    // The text as UTF-8, the run-time library's string.
    std::string Text() const;
    void SetText(const std::string& text);

    // Answers that the box takes no input method (see the definition).
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The character cell height plus the border.
    int AutoHeight() const;

    // QLineEdit's undo and redo, with a large edit below its history.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();

    // QLineEdit records every character of an edit for its undo, 16 bytes
    // each, and keeps every step: a hundred pastes of 100 KB would hold 300 MB.
    // A paste, drop or middle click that inserts and removes more than this
    // many characters together (far more than any number typed by hand, and
    // as many as the conversion's message allows) is made in one step of the
    // box's instead, which starts the history anew and is kept as the texts
    // before and after it: one Undo takes it back, one Redo makes it again.
    // Undoing it drops what QLineEdit could still redo above it.
    // Its textEdited comes after its textChanged (QLineEdit's own edits emit
    // the two the other way round).
    static constexpr int LargeEdit = 4096;
    // The menu's Paste, the keys' for the clipboard.
    void Paste();

signals:
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What the box shows, to come back to.
    struct State {
        QString text;
        int cursor = 0;
        int selectionStart = -1; // no selection
        int selectionLength = 0;
        bool modified = false;
    };
    struct Step {
        State before, after;
        bool undone = false;
    };

    // The form saw the focus move from this box to another control of its
    // window.
    friend class TForm;
    void FocusLeft();
    void Changed();
    bool IsLarge(const QString& inserted, int removed) const;
    State Current() const;
    void ReplaceSelectionAtOnce(const QString& with);
    void Show(const State& state);

    std::optional<Step> large_; // the large edit below QLineEdit's history
    bool showing_ = false;      // the text being set is ours
    bool edited_ = false;       // the change under way is the user's
};
