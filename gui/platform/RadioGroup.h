// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

// A group box of radio buttons in one column, one of which is selected.
// Its items and selected index are properties, so that a form description
// sets them.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

  public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const;
    // Replaces the items; none is selected afterwards.
    void SetItems(const QStringList& items);

    // The selected item, -1 when none is.
    int ItemIndex() const { return itemIndex_; }
    // Selects item `index` (-1 or out of range: none) without firing OnClick.
    void SetItemIndex(int index);

    QRadioButton* Button(int index) const;

  signals:
    // The user selected another item; not fired for the item already selected
    // nor for SetItemIndex().
    void OnClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Arrange();
    void Toggled(int index, bool checked);

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    bool setting_ = false;
};
