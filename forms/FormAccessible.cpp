// SPDX-License-Identifier: MIT
#include "FormAccessible.h"

#include "TForm.h"
#include "TShape.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Asked for each class of an object's class chain, most derived first; the
// name of a window comes from its caption, that of a shape from its
// accessibleName.
QAccessibleInterface* FormControlAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TForm")) {
        auto* form = qobject_cast<TForm*>(object);
        if (form && form->isWindow())
            return new QAccessibleWidget(form, QAccessible::Window);
    } else if (className == QLatin1String("TShape")) {
        if (auto* shape = qobject_cast<TShape*>(object))
            return new QAccessibleWidget(shape, QAccessible::Graphic);
    }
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
