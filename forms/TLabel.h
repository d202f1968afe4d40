// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A static caption, drawn from its top left corner like a label of the forms it
// was designed on. It takes no focus.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr) : QLabel(parent)
    {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setFocusPolicy(Qt::NoFocus);
        setTextFormat(Qt::PlainText);
    }
};
