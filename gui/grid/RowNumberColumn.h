// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "grid/GridHeader.h"

// The grid's fixed row-number column: the cells of the rows in view, each
// numbered from the model's vertical header data, drawn without an entry per
// row, so that a grid of millions of rows costs nothing here. It is a
// vertical header of the grid's row height with no sections of its own.
class RowNumberColumn : public GridHeader {
    Q_OBJECT

  public:
    RowNumberColumn(int rowHeight, QWidget* parent);

    // The rows scrolled `offset` pixels up, `count` rows in all (0 while
    // nothing is loaded), their numbers from `model`.
    void ShowRows(const QAbstractItemModel* model, qint64 offset, qint64 count);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A number cut off by the column's width shows whole in its tooltip.
    bool viewportEvent(QEvent* event) override;

  private:
    // The cell of `row` in the viewport.
    QRect CellRect(qint64 row) const;

    const QAbstractItemModel* rows_ = nullptr;
    qint64 offset_ = 0;
    qint64 count_ = 0;
};
