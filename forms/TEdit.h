// SPDX-License-Identifier: MIT
#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <string>

// An edit box. Its height follows its font; Exit fires when the keyboard focus
// moves from it to another control of the same form, before any click that the
// move belongs to.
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

    // One level of undo, as the platform's edit boxes keep: Undo brings back
    // the text before the last change the user made, and a second Undo the
    // change again. Text set by the program leaves nothing to undo.
    bool CanUndo() const { return canUndo_ && !isReadOnly(); }
    void Undo();

    // The user's edits, as the keys, the context menu, a middle click and a
    // drop make them. Each replaces the selection (or inserts at the cursor)
    // in one step: QLineEdit's own editing keeps a record per character for
    // its undo, which a large paste would make cost many times its text.
    // Each emits textChanged, then textEdited (QLineEdit's own edits emit the
    // two the other way round).
    void ReplaceSelection(const QString& with);
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void Cut();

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
    void FocusChanged(QWidget* old, QWidget* now);
    void Changed(const QString& text);
    bool EditByKey(QKeyEvent* event);
    void RemoveBackward(bool word);
    void RemoveForward(bool word);

    QString shown_;    // the text as it stands
    QString undoText_; // what Undo brings back
    bool canUndo_ = false;
    bool userEdit_ = false; // the change under way is the user's
};
