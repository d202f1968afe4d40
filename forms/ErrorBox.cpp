#include "ErrorBox.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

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

void TErrorBox::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        QGuiApplication::clipboard()->setText(CopyText());
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}
