// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "grid/SampleGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>
#include <optional>

#include "grid/GridCellDelegate.h"
#include "grid/GridCorner.h"
#include "grid/GridHeader.h"
#include "grid/RowNumberColumn.h"

namespace {

// A position in the viewport far outside it still fits a QRect's int.
int Clamped(qint64 position) {
    constexpr qint64 kLimit = std::numeric_limits<int>::max() / 4;
    return static_cast<int>(std::clamp(position, -kLimit, kLimit));
}

}  // namespace

SampleGrid::SampleGrid(QWidget* parent)
    : QAbstractItemView(parent),
      columns_(new GridHeader(Qt::Horizontal, this)),
      rows_(new RowNumberColumn(kRowPitch, this)),
      corner_(new GridCorner(this)) {
    // Qt draws a cell's grid line inside its section.
    columns_->setFixedHeight(kRowPitch);
    rows_->setFixedWidth(widths_[0]);
    setItemDelegate(new GridCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Whole rows, so that the last one is never cut at the bottom.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    connect(columns_, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    connect(columns_, &QHeaderView::geometriesChanged, this, &SampleGrid::updateGeometries);
    connect(columns_, &GridHeader::SectionPressed, this, &SampleGrid::ColumnHeaderPressed);
}

QHeaderView* SampleGrid::horizontalHeader() const { return columns_; }

QHeaderView* SampleGrid::verticalHeader() const { return rows_; }

int SampleGrid::ColWidth(int column) const {
    if (column == 0) return rows_->maximumWidth();
    return columns_->sectionSize(column - 1);
}

void SampleGrid::SetColWidth(int column, int width) {
    if (column < 0 || column > 3) return;
    widths_[column] = width;
    ApplyWidths();
}

int SampleGrid::RowCount() const { return model() != nullptr ? model()->rowCount() + 1 : 1; }

void SampleGrid::setModel(QAbstractItemModel* model) {
    QAbstractItemView::setModel(model);
    columns_->setModel(model);
    ApplyWidths();
    if (model != nullptr) {
        // Connected after the header's own handler, which restores default sizes.
        connect(model, &QAbstractItemModel::modelReset, this, &SampleGrid::ApplyWidths);
    }
}

void SampleGrid::ApplyWidths() {
    rows_->setFixedWidth(widths_[0]);
    for (int column = 1; column < 4; ++column) {
        if (column - 1 < columns_->count()) columns_->resizeSection(column - 1, widths_[column]);
    }
    updateGeometries();
}

void SampleGrid::keyboardSearch(const QString&) {}

int SampleGrid::Rows() const { return model() != nullptr ? model()->rowCount(rootIndex()) : 0; }

int SampleGrid::Columns() const { return columns_->count(); }

int SampleGrid::TopRow() const { return verticalScrollBar()->value(); }

qint64 SampleGrid::PixelOffset() const {
    // Scrolled to the end, the last row's bottom meets the viewport's, as a
    // table view's header places it.
    const QScrollBar* down = verticalScrollBar();
    if (down->maximum() > 0 && down->value() == down->maximum()) {
        return std::max<qint64>(0, qint64{Rows()} * kRowPitch - viewport()->height());
    }
    return qint64{down->value()} * kRowPitch;
}

int SampleGrid::WholeRows(int height) { return std::max(0, height) / kRowPitch; }

int SampleGrid::RowPosition(qint64 row) const { return Clamped(row * kRowPitch - PixelOffset()); }

int SampleGrid::rowViewportPosition(int row) const { return RowPosition(row); }

int SampleGrid::rowAt(int y) const {
    const qint64 position = qint64{y} + PixelOffset();
    if (position < 0) return -1;
    const qint64 row = position / kRowPitch;
    return row < Rows() ? static_cast<int>(row) : -1;
}

int SampleGrid::columnViewportPosition(int column) const {
    return columns_->sectionViewportPosition(column);
}

int SampleGrid::columnAt(int x) const { return columns_->logicalIndexAt(x); }

QRect SampleGrid::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return {};
    return QRect(columnViewportPosition(index.column()), rowViewportPosition(index.row()),
                 columns_->sectionSize(index.column()) - kGridLineWidth, kRowHeight);
}

void SampleGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return;
    executeDelayedItemsLayout();
    // Across, by pixels.
    const int left = columns_->sectionPosition(index.column());
    const int width = columns_->sectionSize(index.column());
    const int shown = viewport()->width();
    QScrollBar* across = horizontalScrollBar();
    if (hint == PositionAtCenter) {
        across->setValue(left - (shown - width) / 2);
    } else if (left < across->value()) {
        across->setValue(left);
    } else if (left + width > across->value() + shown) {
        across->setValue(left + width - shown);
    }
    // Down, by whole rows.
    const int row = index.row();
    const int fit = std::max(1, WholeRows(viewport()->height()));
    QScrollBar* down = verticalScrollBar();
    switch (hint) {
        case PositionAtTop:
            down->setValue(row);
            break;
        case PositionAtBottom:
            down->setValue(row - fit + 1);
            break;
        case PositionAtCenter:
            down->setValue(row - (fit - 1) / 2);
            break;
        case EnsureVisible:
            if (row < TopRow()) {
                down->setValue(row);
            } else if (row >= TopRow() + fit) {
                down->setValue(row - fit + 1);
            }
            break;
    }
}

QModelIndex SampleGrid::indexAt(const QPoint& point) const {
    const int row = rowAt(point.y());
    const int column = columnAt(point.x());
    if (row < 0 || column < 0 || model() == nullptr) return {};
    return model()->index(row, column, rootIndex());
}

QModelIndex SampleGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int rows = Rows();
    const int columns = Columns();
    if (model() == nullptr || rows == 0 || columns == 0) return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return model()->index(0, columns_->logicalIndex(0), rootIndex());
    int row = current.row();
    int column = columns_->visualIndex(current.column());
    switch (cursorAction) {
        case MoveUp:
            if (row > 0) --row;
            break;
        case MoveDown:
            if (row + 1 < rows) ++row;
            break;
        case MoveLeft:
        case MovePrevious:
            if (column > 0) --column;
            break;
        case MoveRight:
        case MoveNext:
            if (column + 1 < columns) ++column;
            break;
        case MoveHome:
            column = 0;
            if (modifiers & Qt::ControlModifier) row = 0;
            break;
        case MoveEnd:
            column = columns - 1;
            if (modifiers & Qt::ControlModifier) row = rows - 1;
            break;
        case MovePageUp: {
            const int above = rowAt(visualRect(current).top() - viewport()->height());
            return model()->index(above == -1 ? 0 : above, current.column(), rootIndex());
        }
        case MovePageDown: {
            const int below = rowAt(visualRect(current).bottom() + viewport()->height());
            return model()->index(below == -1 ? rows - 1 : below, current.column(), rootIndex());
        }
    }
    return model()->index(row, columns_->logicalIndex(column), rootIndex());
}

void SampleGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles) {
    if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid()) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    viewport()->update(visualRegionForSelection(QItemSelection(topLeft, bottomRight)));
}

int SampleGrid::horizontalOffset() const { return horizontalScrollBar()->value(); }

int SampleGrid::verticalOffset() const { return Clamped(PixelOffset()); }

bool SampleGrid::isIndexHidden(const QModelIndex&) const { return false; }

void SampleGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QModelIndex topLeft =
        indexAt(QPoint(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom())));
    const QModelIndex bottomRight =
        indexAt(QPoint(std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom())));
    if (selectionModel() == nullptr || !topLeft.isValid() || !bottomRight.isValid()) return;
    const int left = std::min(columns_->visualIndex(topLeft.column()),
                              columns_->visualIndex(bottomRight.column()));
    const int right = std::max(columns_->visualIndex(topLeft.column()),
                               columns_->visualIndex(bottomRight.column()));
    const QModelIndex first =
        model()->index(topLeft.row(), columns_->logicalIndex(left), rootIndex());
    const QModelIndex last =
        model()->index(bottomRight.row(), columns_->logicalIndex(right), rootIndex());
    selectionModel()->select(QItemSelection(first, last), command);
}

QRegion SampleGrid::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex()) continue;
        const int left = columnViewportPosition(range.left());
        const int right =
            columnViewportPosition(range.right()) + columns_->sectionSize(range.right());
        const int top = rowViewportPosition(range.top());
        const int bottom = RowPosition(qint64{range.bottom()} + 1);
        region += QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(shown);
    }
    return region;
}

void SampleGrid::updateGeometries() {
    const int width = widths_[0];
    const int height = columns_->height();
    setViewportMargins(width, height, 0, 0);
    const QRect cells = viewport()->geometry();
    columns_->setGeometry(cells.left(), cells.top() - height, cells.width(), height);
    rows_->setGeometry(cells.left() - width, cells.top(), width, cells.height());
    corner_->setGeometry(cells.left() - width, cells.top() - height, width, height);

    // When everything fits without scroll bars, there are none.
    QSize shown = viewport()->size();
    const QSize most = maximumViewportSize();
    const int across = columns_->length();
    const qint64 rows = Rows();
    if (most.width() >= across && most.height() >= rows * kRowPitch) shown = most;
    const int fit = static_cast<int>(std::min<qint64>(rows, WholeRows(shown.height())));
    verticalScrollBar()->setRange(0, static_cast<int>(rows - fit));
    verticalScrollBar()->setPageStep(fit);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setPageStep(shown.width());
    horizontalScrollBar()->setRange(0, std::max(0, across - shown.width()));
    horizontalScrollBar()->setSingleStep(std::max(shown.width() / (Columns() + 1), 2));
    columns_->setOffset(horizontalScrollBar()->value());
    ShowRowNumbers();
    rows_->viewport()->update();
    QAbstractItemView::updateGeometries();
}

void SampleGrid::ShowRowNumbers() { rows_->ShowRows(model(), PixelOffset(), Rows()); }

void SampleGrid::scrollContentsBy(int, int) {
    columns_->setOffset(horizontalScrollBar()->value());
    ShowRowNumbers();
    viewport()->update();
}

void SampleGrid::DrawCell(QPainter* painter, const QStyleOptionViewItem& base,
                          const QModelIndex& index) {
    QStyleOptionViewItem option = base;
    if (selectionModel() != nullptr && selectionModel()->isSelected(index)) {
        option.state |= QStyle::State_Selected;
    }
    if (option.state & QStyle::State_Enabled) {
        const bool enabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
        if (!enabled) option.state &= ~QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (index == currentIndex() && (hasFocus() || viewport()->hasFocus())) {
        option.state |= QStyle::State_HasFocus;
    }
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, painter, this);
    itemDelegateForIndex(index)->paint(painter, option, index);
}

void SampleGrid::paintEvent(QPaintEvent* event) {
    const int rows = Rows();
    const int columns = Columns();
    if (model() == nullptr || rows == 0 || columns == 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    const QPen gridPen(QColor::fromRgba(static_cast<QRgb>(gridHint)), kGridLineWidth,
                       Qt::SolidLine);
    QPainter painter(viewport());

    // Only the cells' area: below the last row and right of the last column
    // the viewport's own background shows.
    QRect area = event->region().boundingRect();
    area.setBottom(std::min(area.bottom(), RowPosition(rows) - 1));
    area.setRight(std::min(area.right(), columns_->length() - columns_->offset() - 1));
    if (!area.isValid()) return;
    int left = columns_->visualIndexAt(area.left());
    int right = columns_->visualIndexAt(area.right());
    if (left == -1) left = 0;
    if (right == -1) right = columns - 1;
    const int top = rowAt(area.top());
    int bottom = rowAt(area.bottom());
    if (bottom == -1) bottom = rows - 1;
    if (top == -1 || top > bottom) return;

    for (int row = top; row <= bottom; ++row) {
        const int y = rowViewportPosition(row);
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns_->logicalIndex(visual);
            const QModelIndex index = model()->index(row, column, rootIndex());
            if (!index.isValid()) continue;
            option.rect = QRect(columnViewportPosition(column), y,
                                columns_->sectionSize(column) - kGridLineWidth, kRowHeight);
            DrawCell(&painter, option, index);
        }
    }
    // The grid lines, inside each cell's section: at its bottom and right.
    const QPen old = painter.pen();
    painter.setPen(gridPen);
    for (int row = top; row <= bottom; ++row) {
        const int y = rowViewportPosition(row) + kRowHeight;
        painter.drawLine(area.left(), y, area.right(), y);
    }
    for (int visual = left; visual <= right; ++visual) {
        const int column = columns_->logicalIndex(visual);
        const int x =
            columnViewportPosition(column) + columns_->sectionSize(column) - kGridLineWidth;
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    painter.setPen(old);
}

std::optional<QAbstractItemView::CursorAction> SampleGrid::CursorActionOf(int key) {
    switch (key) {
        case Qt::Key_Up:
            return MoveUp;
        case Qt::Key_Down:
            return MoveDown;
        case Qt::Key_Left:
            return MoveLeft;
        case Qt::Key_Right:
            return MoveRight;
        case Qt::Key_Home:
            return MoveHome;
        case Qt::Key_End:
            return MoveEnd;
        case Qt::Key_PageUp:
            return MovePageUp;
        case Qt::Key_PageDown:
            return MovePageDown;
        default:
            return std::nullopt;
    }
}

QModelIndex SampleGrid::SelectionAnchor() const { return anchor_; }

void SampleGrid::SetCurrentKeepingAnchor(const QModelIndex& current) {
    const bool kept = keepAnchor_;
    keepAnchor_ = true;
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    keepAnchor_ = kept;
}

void SampleGrid::ExtendSelectionTo(const QModelIndex& target) {
    if (selectionModel() == nullptr || !target.isValid()) return;
    if (!anchor_.isValid()) anchor_ = currentIndex().isValid() ? currentIndex() : target;
    const QModelIndex anchor = anchor_;
    SetCurrentKeepingAnchor(target);
    SelectRectangle(anchor.row(), anchor.column(), target.row(), target.column());
}

void SampleGrid::SelectRectangle(int row, int column, int otherRow, int otherColumn) {
    const QModelIndex first =
        model()->index(std::min(row, otherRow), std::min(column, otherColumn), rootIndex());
    const QModelIndex last =
        model()->index(std::max(row, otherRow), std::max(column, otherColumn), rootIndex());
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

void SampleGrid::ColumnHeaderPressed(int column, Qt::KeyboardModifiers modifiers) {
    const int rows = Rows();
    if (model() == nullptr || selectionModel() == nullptr || rows == 0) return;
    setFocus(Qt::MouseFocusReason);
    int from = column;
    if ((modifiers & Qt::ShiftModifier) && anchor_.isValid()) {
        from = anchor_.column();
    } else {
        anchor_ = model()->index(0, column, rootIndex());
    }
    // The current cell goes to the column at the top row in view, so that
    // the rows stay where they are.
    const int top = std::max(0, rowAt(0));
    SetCurrentKeepingAnchor(model()->index(top, column, rootIndex()));
    SelectRectangle(0, from, rows - 1, column);
}

void SampleGrid::keyPressEvent(QKeyEvent* event) {
    const std::optional<CursorAction> action = CursorActionOf(event->key());
    if (action && (event->modifiers() & Qt::ShiftModifier) && model() != nullptr) {
        event->accept();
        ExtendSelectionTo(moveCursor(*action, event->modifiers() & ~Qt::ShiftModifier));
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void SampleGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) &&
        index.isValid()) {
        event->accept();
        extendingByMouse_ = true;
        ExtendSelectionTo(index);
        return;
    }
    QAbstractItemView::mousePressEvent(event);
}

void SampleGrid::mouseMoveEvent(QMouseEvent* event) {
    if (extendingByMouse_) {
        event->accept();
        if (event->buttons() & Qt::LeftButton)
            ExtendSelectionTo(indexAt(event->position().toPoint()));
        return;
    }
    // A drag from a press selects from where it began: that stays the anchor.
    const bool kept = keepAnchor_;
    keepAnchor_ = (event->buttons() & Qt::LeftButton) != 0;
    QAbstractItemView::mouseMoveEvent(event);
    keepAnchor_ = kept;
}

void SampleGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (extendingByMouse_) {
        extendingByMouse_ = false;
        event->accept();
        return;
    }
    QAbstractItemView::mouseReleaseEvent(event);
}

void SampleGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (!keepAnchor_) anchor_ = current;
    QAbstractItemView::currentChanged(current, previous);
}
