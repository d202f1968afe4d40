// SPDX-License-Identifier: MIT
#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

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
    }
    SetItemIndex(chosen < buttons_.size() ? chosen : -1);
    NameItems();
    // Placed before they are shown: an item shown without a size of its own
    // would first be sized to its caption, which lays the caption out.
    ArrangeButtons();
    for (QRadioButton* button : std::as_const(buttons_))
        button->show();
}

void TRadioGroup::SetItemAccessibleNames(const QStringList& names)
{
    itemAccessibleNames_ = names;
    NameItems();
}

void TRadioGroup::NameItems()
{
    // The description may give the names before or after the items.
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setAccessibleName(itemAccessibleNames_.value(i));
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

int TRadioGroup::FrameTop() const
{
    return fontMetrics().height() / 2;
}

void TRadioGroup::ArrangeButtons()
{
    if (buttons_.isEmpty())
        return;
    // The items share the space under the caption in equal rows, each centred
    // in its row, inset from the frame by half a character.
    const int unit = fontMetrics().height();
    const int top = unit;
    const int bottom = height() - 2;
    const int left = unit / 2;
    const int rowHeight = std::max(1, (bottom - top) / int(buttons_.size()));
    for (int i = 0; i < buttons_.size(); ++i) {
        QRadioButton* b = buttons_[i];
        const int h = std::min(rowHeight, ItemHeight(b));
        const int y = top + i * rowHeight + (rowHeight - h) / 2;
        b->setGeometry(left, y, std::max(1, width() - left - 2), h);
    }
}

int TRadioGroup::ItemHeight(const QRadioButton* button) const
{
    // The height of the item's size hint, from the line height of its font
    // (a laid-out line's height, rounded up) rather than from its laid-out
    // caption: the same for a caption of one line in that font, and no caption
    // is shaped, its glyphs loaded, before the first paint.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle* style = button->style();
    // As the size hint measures it: as if disabled, so with room for etching.
    const int etch = style->styleHint(QStyle::SH_EtchDisabledText, &option, button) ? 1 : 0;
    const QSize caption(0, int(std::ceil(QFontMetricsF(button->font()).height())) + etch);
    return style->sizeFromContents(QStyle::CT_RadioButton, &option, caption, button).height();
}

void TRadioGroup::paintEvent(QPaintEvent*)
{
    // An etched frame: a dark line with a light one inside and below it.
    QPainter p(this);
    const QRect frame = rect().adjusted(0, FrameTop(), -1, -1);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(frame.adjusted(1, 1, 0, 0));
    if (title().isEmpty())
        return;
    const int inset = fontMetrics().height() / 2;
    const QRect caption(inset, 0, fontMetrics().size(Qt::TextShowMnemonic, title()).width() + 2, fontMetrics().height());
    p.fillRect(caption, palette().window());
    style()->drawItemText(&p, caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(),
                          title(), QPalette::WindowText);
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
