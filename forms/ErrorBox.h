// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>

// The default error report's box: stop icon, one OK button, the application
// title as caption. Ctrl+C copies caption and text, as on Windows. As it
// opens it makes the sound a native stop box makes on the platform (through
// MessageBeep): on Windows the stop sound, on Linux none.
class TErrorBox : public QMessageBox {
    Q_OBJECT
public:
    TErrorBox(QWidget* parent, const QString& caption, const QString& text);

    // The text Ctrl+C puts on the clipboard.
    QString CopyText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A message too long for the screen scrolls inside the box, which keeps
    // its OK button on the screen.
    void FitToScreen();
    // The sizes FitToScreen chose, set again after QMessageBox's own sizing.
    void KeepScrollingSize();

    bool scrolling_ = false;
    class QLabel* label_ = nullptr;
    class QScrollArea* scroller_ = nullptr;
    QSize scrollerSize_;
    QSize boxSize_;
};
