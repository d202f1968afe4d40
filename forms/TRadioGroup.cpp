#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idToggled, this, [this] { UpdateTabStop(); });
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    for (const QRadioButton* b : buttons_)
        items << b->text();
    return items;
}

void TRadioGroup::SetItems(const QStringList& items)
{
    const int chosen = ItemIndex();
    qDeleteAll(buttons_);
    buttons_.clear();
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        group_->addButton(button, int(buttons_.size()));
        buttons_ << button;
        button->show();
    }
    SetItemIndex(chosen < buttons_.size() ? chosen : -1);
    ArrangeButtons();
}

int TRadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < buttons_.size()) {
        buttons_[index]->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
    UpdateTabStop();
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return buttons_.value(index);
}

void TRadioGroup::UpdateTabStop()
{
    // Tab and Shift+Tab reach only the chosen item (the first while none is);
    // a click still focuses any of them.
    const int tabStop = std::max(ItemIndex(), 0);
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFocusPolicy(i == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::ArrangeButtons()
{
    if (buttons_.isEmpty())
        return;
    // The items share the space under the caption in equal rows, each centred in
    // its row, inset from the frame by half a character.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect contents = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const int top = std::max(contents.top(), fontMetrics().height());
    const int bottom = contents.bottom() - 1;
    const int left = contents.left() + fontMetrics().height() / 2;
    const int rowHeight = std::max(1, (bottom - top + 1) / int(buttons_.size()));
    for (int i = 0; i < buttons_.size(); ++i) {
        QRadioButton* b = buttons_[i];
        const int h = std::min(rowHeight, b->sizeHint().height());
        const int y = top + i * rowHeight + (rowHeight - h) / 2;
        b->setGeometry(left, y, std::max(1, contents.right() - left), h);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TRadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ArrangeButtons();
}
