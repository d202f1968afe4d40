// SPDX-License-Identifier: MIT
#pragma once

#include <QMetaEnum>
#include <QMetaType>
#include <QString>

// The enumerated properties of the forms' classes (a form's Position, a bitmap
// button's Kind) are written in a form description by the names of their
// values, <enum>TForm::poScreenCenter</enum>, which uic compiles into a call
// of the setter: a name the class lacks fails the build. A value that comes
// at run time instead (a description that writes it as text, through
// setProperty; a number no value has) must be one of them too: an unknown one
// ends the program with a message naming the property, the value and the
// known names, rather than open a form other than the one described.

// Ends the program: what names the property ("Form1's Position"), value as
// it came.
[[noreturn]] void UnknownDescriptionValue(const QString& what, const QString& value, const QMetaEnum& values);

// value, if E has it.
template <class E>
E KnownDescriptionValue(E value, const QString& what)
{
    const QMetaEnum values = QMetaEnum::fromType<E>();
    if (!values.valueToKey(int(value)))
        UnknownDescriptionValue(what, QString::number(int(value)), values);
    return value;
}

// Call before the first object with a property of type E is set up: a value
// given as text is then read by name (plain or with its class,
// "TForm::poScreenCenter"), and an unknown name is not dropped without a word
// as Qt's own conversion does.
template <class E>
void ReadDescriptionValuesByName(const char* property)
{
    static const bool registered = QMetaType::registerConverter<QString, E>([property](const QString& name) {
        const QMetaEnum values = QMetaEnum::fromType<E>();
        bool known = false;
        const int value = values.keyToValue(name.toUtf8().constData(), &known);
        if (!known)
            UnknownDescriptionValue(QString::fromLatin1(property), u'"' + name + u'"', values);
        return E(value);
    });
    (void)registered;
}
