// SPDX-License-Identifier: MIT
#include "DescriptionEnum.h"

#include <QStringList>
#include <QtGlobal>

// Lists the enumeration's key names in declaration order and hands them to qFatal, which does not
// return, as the declaration promises.
void UnknownDescriptionValue(const QString& what, const QString& value, const QMetaEnum& values)
{
    QStringList names;
    for (int i = 0; i < values.keyCount(); ++i)
        names << QString::fromLatin1(values.key(i));
    qFatal("%s cannot be %s: the values it knows are %s", qPrintable(what), qPrintable(value),
           qPrintable(names.join(QStringLiteral(", "))));
}
