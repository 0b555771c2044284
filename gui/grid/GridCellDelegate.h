// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStyledItemDelegate>

// Draws a grid cell: its text left-aligned 2 pixels in from the cell's left
// and top edges and clipped to the cell, selected cells highlighted, the
// current cell framed while the grid has the focus. A text cut off by the
// cell's edge shows whole in the cell's tooltip.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where a cell's text is drawn: from 2 pixels in to the cell's right edge.
    static QRect TextArea(const QRect& cell) { return cell.adjusted(2, 2, 0, 0); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
