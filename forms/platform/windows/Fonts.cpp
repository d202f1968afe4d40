// SPDX-License-Identifier: MIT
#include "platform/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

// Both functions query Qt's font database, so they need the application object first; the bundled
// file is registered only when its family is missing.
bool UsesInstalledFormFont()
{
    return QFontDatabase::hasFamily(QStringLiteral("ＭＳ Ｐゴシック"));
}

void ProvideStandInFont()
{
    if (!QFontDatabase::hasFamily(QStringLiteral("VL PGothic")))
        QFontDatabase::addApplicationFont(QDir(QCoreApplication::applicationDirPath())
                                              .filePath(QStringLiteral("fonts/VL-PGothic-Regular.ttf")));
}
