// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
    connect(group_, &QButtonGroup::idToggled, this,
            [this](int id, bool checked) { Toggled(id, checked); });
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : buttons_) items << button->text();
    return items;
}

void TRadioGroup::SetItems(const QStringList& items) {
    for (QRadioButton* button : buttons_) delete button;
    buttons_.clear();
    itemIndex_ = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, static_cast<int>(i));
        buttons_.push_back(button);
        button->show();
    }
    Arrange();
}

void TRadioGroup::SetItemIndex(int index) {
    setting_ = true;
    if (QRadioButton* button = Button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
    setting_ = false;
    itemIndex_ = Button(index) != nullptr ? index : -1;
}

QRadioButton* TRadioGroup::Button(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= buttons_.size()) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void TRadioGroup::Toggled(int index, bool checked) {
    if (!checked || setting_ || index == itemIndex_) return;
    itemIndex_ = index;
    emit OnClick();
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    Arrange();
}

// The items share the area inside the frame evenly, each centred in its own
// band, 8 pixels in from the left.
void TRadioGroup::Arrange() {
    if (buttons_.empty()) return;
    const QRect inside = contentsRect();
    const int bandHeight = inside.height() / static_cast<int>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        QRadioButton* button = buttons_[i];
        const int buttonHeight = button->sizeHint().height();
        const int bandTop = inside.top() + static_cast<int>(i) * bandHeight;
        button->setGeometry(inside.left() + 8, bandTop + (bandHeight - buttonHeight) / 2,
                            inside.width() - 16, buttonHeight);
    }
}
