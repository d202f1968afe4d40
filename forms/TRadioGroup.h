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
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& items);

    // -1 while no item is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);

    QRadioButton* Button(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The caption sits on the frame's top line, the items under it.
    int FrameTop() const;
    void ArrangeButtons();
    void UpdateTabStop();

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};
