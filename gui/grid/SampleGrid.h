// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractItemView>
#include <QHeaderView>

class GridCorner;
class GridHeader;
class RowNumberColumn;

// The grid of samples: a fixed header row and a fixed row-number column
// around the cells, every row 18 pixels high plus the 1-pixel grid line
// below it. The user may select one cell or a rectangular range and scroll;
// cells cannot be edited, rows and columns neither resized nor moved, Tab
// leaves the grid, and typed letters do not search it. Scroll bars appear
// only when needed; scrolled to the end, the last row shows whole.
//
// Every row has the same height, so the grid keeps nothing per row: where a
// row stands is worked out, and the rows in view alone are drawn, their
// texts asked of the model as they are drawn. A table view keeps 8 bytes
// for each row of its vertical header; ten million rows would cost 80 MB.
class SampleGrid : public QAbstractItemView {
    Q_OBJECT

  public:
    static constexpr int kRowHeight = 18;
    static constexpr int kGridLineWidth = 1;
    static constexpr int kRowPitch = kRowHeight + kGridLineWidth;

    explicit SampleGrid(QWidget* parent = nullptr);

    // Width in pixels of column `column`: 0 is the row-number column, 1 to 3
    // the columns of the model.
    int ColWidth(int column) const;
    void SetColWidth(int column, int width);

    // Rows including the header row.
    int RowCount() const;

    // The header row, and the row-number column (a vertical header of the
    // row height that keeps no sections).
    QHeaderView* horizontalHeader() const;
    QHeaderView* verticalHeader() const;

    // Where row `row` begins in the viewport (negative above it), and the
    // row at viewport height `y` (-1 where there is none).
    int rowViewportPosition(int row) const;
    int rowAt(int y) const;
    int columnViewportPosition(int column) const;
    int columnAt(int x) const;

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // The grid has no search by typed text.
    void keyboardSearch(const QString& search) override;

  protected:
    // Redraws the cells in view that a change covers, worked out at once: the
    // item view's own way asks for the rectangle of every changed cell.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int Rows() const;
    int Columns() const;
    // The first row in view whole, which the vertical scroll bar holds.
    int TopRow() const;
    // How far the rows are scrolled, in pixels.
    qint64 PixelOffset() const;
    // Rows that fit whole in a viewport `height` pixels high.
    static int WholeRows(int height);
    // A row's place in the viewport, kept within what a QRect can hold.
    int RowPosition(qint64 row) const;
    // The widths survive a reset of the model, which rebuilds the header.
    void ApplyWidths();
    void ShowRowNumbers();
    // Draws one cell as the table view draws it: the style's row panel, then
    // the delegate, with the states of selection and focus.
    void DrawCell(QPainter* painter, const QStyleOptionViewItem& base, const QModelIndex& index);

    GridHeader* columns_;
    RowNumberColumn* rows_;
    GridCorner* corner_;
    int widths_[4] = {20, 60, 60, 60};
};
