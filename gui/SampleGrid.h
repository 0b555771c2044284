#pragma once

#include <QTableView>

class GridHeader;

// The grid of samples: a fixed header row and a fixed row-number column
// (the view's headers) around the cells, every row 18 pixels high plus the
// 1-pixel grid line below it. The user may select one cell or a rectangular
// range and scroll; cells cannot be edited, rows and columns neither resized
// nor moved, Tab leaves the grid, and typed letters do not search it. Scroll
// bars appear only when needed; scrolled to the end, the last row shows
// whole.
class SampleGrid : public QTableView {
    Q_OBJECT

  public:
    static constexpr int kRowHeight = 18;
    static constexpr int kGridLineWidth = 1;

    explicit SampleGrid(QWidget* parent = nullptr);

    // Width in pixels of column `column`: 0 is the row-number column, 1 to 3
    // the columns of the model.
    int ColWidth(int column) const;
    void SetColWidth(int column, int width);

    // Rows including the header row.
    int RowCount() const;

    void setModel(QAbstractItemModel* model) override;
    // The grid has no search by typed text.
    void keyboardSearch(const QString& search) override;

  private:
    // The widths survive a reset of the model, which rebuilds the header.
    void ApplyWidths();

    int widths_[4] = {20, 60, 60, 60};
};
