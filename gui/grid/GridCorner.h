// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// The grid's top-left cell, where the header row meets the row-number
// column: an empty, disabled header section in the style's own look.
class GridCorner : public QWidget {
    Q_OBJECT

  public:
    explicit GridCorner(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
