#include "ErrorBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>

TErrorBox::TErrorBox(QWidget* parent, const QString& caption, const QString& text)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent)
{
    setTextFormat(Qt::PlainText);
    if (QAbstractButton* ok = button(QMessageBox::Ok))
        ok->setIcon(QIcon());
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
