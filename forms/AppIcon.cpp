#include "AppIcon.h"

#include <QDir>
#include <QFile>
#include <QSize>

QIcon LoadAppIcon(const QString& name)
{
    QIcon icon;
    const QString png = name + QStringLiteral(".png");
    for (const QString& folder : QDir(QStringLiteral(":/icons")).entryList(QDir::Dirs)) {
        const int size = folder.toInt();
        const QString file = QStringLiteral(":/icons/%1/%2").arg(folder, png);
        // With its size given, a file is read at once, not looked into again later.
        if (size > 0 && QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}
