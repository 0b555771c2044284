#include "SampleGrid.h"

#include "GridCellDelegate.h"
#include "GridHeader.h"

SampleGrid::SampleGrid(QWidget* parent) : QTableView(parent) {
    auto* columns = new GridHeader(Qt::Horizontal, this);
    auto* rows = new GridHeader(Qt::Vertical, this);
    setHorizontalHeader(columns);
    setVerticalHeader(rows);
    // Qt draws a cell's grid line inside its section.
    columns->setFixedHeight(kRowHeight + kGridLineWidth);
    rows->setDefaultSectionSize(kRowHeight + kGridLineWidth);
    rows->setMinimumSectionSize(kRowHeight + kGridLineWidth);
    setItemDelegate(new GridCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setShowGrid(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Whole rows, so that the last one is never cut at the bottom.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

int SampleGrid::ColWidth(int column) const {
    if (column == 0) return verticalHeader()->maximumWidth();
    return horizontalHeader()->sectionSize(column - 1);
}

void SampleGrid::SetColWidth(int column, int width) {
    if (column < 0 || column > 3) return;
    widths_[column] = width;
    ApplyWidths();
}

void SampleGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    ApplyWidths();
    if (model != nullptr) {
        // Connected after the header's own handler, which restores default sizes.
        connect(model, &QAbstractItemModel::modelReset, this, &SampleGrid::ApplyWidths);
    }
}

void SampleGrid::ApplyWidths() {
    verticalHeader()->setFixedWidth(widths_[0]);
    for (int column = 1; column < 4; ++column) {
        if (column - 1 < horizontalHeader()->count()) {
            horizontalHeader()->resizeSection(column - 1, widths_[column]);
        }
    }
}

void SampleGrid::keyboardSearch(const QString&) {}

int SampleGrid::RowCount() const { return model() != nullptr ? model()->rowCount() + 1 : 1; }
