// SPDX-License-Identifier: MIT
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons in one column. Once an item is chosen one
// always is; the group is one tab stop (the chosen item) and the arrow keys move
// the choice.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    // What a screen reader calls each item, in the order of Items; an item with
    // no name here is called by its text.
    Q_PROPERTY(QStringList ItemAccessibleNames READ ItemAccessibleNames WRITE SetItemAccessibleNames)
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& items);

    // -1 while no item is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);

    QStringList ItemAccessibleNames() const { return itemAccessibleNames_; }
    void SetItemAccessibleNames(const QStringList& names);

    QRadioButton* Button(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The caption sits on the frame's top line, the items under it.
    int FrameTop() const;
    void ArrangeButtons();
    int ItemHeight(const QRadioButton* button) const;
    void UpdateTabStop();
    void NameItems();

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    QStringList itemAccessibleNames_;
};
