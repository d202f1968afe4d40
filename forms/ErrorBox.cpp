// SPDX-License-Identifier: MIT
#include "ErrorBox.h"

#include "MessageBeep.h"
#include "platform/Beep.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

TErrorBox::TErrorBox(QWidget* parent, const QString& caption, const QString& text)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent)
{
    setTextFormat(Qt::PlainText);
    if (QAbstractButton* ok = button(QMessageBox::Ok))
        ok->setIcon(QIcon());
    // A screen reader reads the box by its parts; the stop icon and the row of
    // buttons would otherwise be objects without a name.
    for (QLabel* label : findChildren<QLabel*>())
        if (!label->pixmap().isNull() && label->text().isEmpty())
            label->setAccessibleName(QStringLiteral("エラー"));
    if (auto* buttons = findChild<QDialogButtonBox*>())
        buttons->setAccessibleName(QStringLiteral("ボタン"));
}

QString TErrorBox::CopyText() const
{
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + windowTitle() + u'\n' + rule + text() + u'\n' + rule + QStringLiteral("OK   \n") + rule;
}

bool TErrorBox::event(QEvent* event)
{
    const bool result = QMessageBox::event(event);
    // At every layout request QMessageBox sizes itself to its label again, with
    // the label unwrapped; the label that scrolls is no longer in its layout,
    // so that would leave the box too small to show any of the text.
    if (event->type() == QEvent::LayoutRequest && scrolling_)
        KeepScrollingSize();
    return result;
}

void TErrorBox::KeepScrollingSize()
{
    label_->setWordWrap(true);
    scroller_->setFixedSize(scrollerSize_);
    setFixedSize(boxSize_);
}

void TErrorBox::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        QGuiApplication::clipboard()->setText(CopyText());
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void TErrorBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event); // sizes the box to its text
    FitToScreen();
    // As it opens, not as it comes back from being minimized.
    const std::optional<unsigned> sound = StopBoxSound();
    if (sound && !event->spontaneous())
        MessageBeep(*sound);
}

void TErrorBox::FitToScreen()
{
    const QScreen* s = screen();
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (scrolling_ || !s || !label || !grid)
        return;
    // Room for the window manager's title bar and borders, which are not
    // known before the box is mapped.
    const int reserve = 4 * fontMetrics().height();
    const int limit = s->availableGeometry().height() - reserve;
    if (height() <= limit)
        return;
    const int index = grid->indexOf(label);
    if (index < 0)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    const int labelWidth = label->width();
    const int rest = height() - label->height(); // icon row, button row, margins

    scrolling_ = true;
    label_ = label;
    grid->removeWidget(label);
    auto* scroller = new QScrollArea(this);
    scroller_ = scroller;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->setFocusPolicy(Qt::NoFocus); // Enter and Ctrl+C stay the box's
    label->setWordWrap(true);
    scroller->setWidget(label);
    scroller->viewport()->setAutoFillBackground(false);
    label->setAutoFillBackground(false);
    grid->addWidget(scroller, row, column, rows, columns);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
    scrollerSize_ = QSize(labelWidth + bar, limit - rest);
    boxSize_ = QSize(width() + bar, limit);
    KeepScrollingSize();
    // Placed for its first, taller size: now as high as it may be, it goes to
    // the top of the room, below where the title bar will be. Grown by the
    // scroll bar, it is kept on the screen with its frame (x() is the frame's;
    // a frame not yet known counts as none).
    const QRect area = s->availableGeometry();
    const int outerWidth = frameGeometry().width();
    move(std::clamp(x(), area.left(), std::max(area.left(), area.right() + 1 - outerWidth)), area.top() + reserve / 2);
}
