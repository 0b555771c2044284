// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <optional>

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
// Selection goes as in spreadsheets: a click on a column's header selects
// the whole column, and Shift with a click (on a cell or a header), with
// the arrow keys, Home, End, Page Up and Page Down (Ctrl+Shift+End and
// Ctrl+Shift+Home: to the last and the first cell) extends the selection
// from its anchor, the cell last chosen without Shift, to the new current
// cell: the rectangle between them, however far apart they are.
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

    // The cell a Shift-extension of the selection starts from.
    QModelIndex SelectionAnchor() const;

    // Event handlers.
    // Selects column `column` whole, or with Shift every column from the
    // anchor's to it.
    void ColumnHeaderPressed(int column, Qt::KeyboardModifiers modifiers);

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
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A new current cell chosen without Shift becomes the anchor.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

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

    // The move of the current cell that `key` makes, for the keys that
    // extend a selection with Shift.
    static std::optional<CursorAction> CursorActionOf(int key);
    // Makes `target` the current cell and selects the rectangle from the
    // anchor (the current cell when there is none) to it.
    void ExtendSelectionTo(const QModelIndex& target);
    // Selects the cells between two corners, both included, and no others.
    void SelectRectangle(int row, int column, int otherRow, int otherColumn);
    // Sets the current cell without moving the anchor.
    void SetCurrentKeepingAnchor(const QModelIndex& current);

    GridHeader* columns_;
    RowNumberColumn* rows_;
    GridCorner* corner_;
    int widths_[4] = {20, 60, 60, 60};
    QPersistentModelIndex anchor_;
    bool keepAnchor_ = false;        // the current cell moves, the anchor stays
    bool extendingByMouse_ = false;  // a Shift+press is held down
};
