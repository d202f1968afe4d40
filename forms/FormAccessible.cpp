// SPDX-License-Identifier: MIT
#include "FormAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Asked for each class of an object's class chain, most derived first, so
// the class name alone tells a form or a shape (and this file needs neither's
// header: they are the ones that install it). The name of a window comes from
// its caption, that of a shape from its accessibleName.
QAccessibleInterface* FormControlAccessible(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("TForm") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("TShape"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void InstallFormAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(FormControlAccessible);
        return true;
    }();
    (void)installed;
}
