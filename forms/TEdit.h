#pragma once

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

    // The character cell height plus the border.
    int AutoHeight() const;

signals:
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FocusChanged(QWidget* old, QWidget* now);
};
