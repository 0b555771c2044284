// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "grid/SelectionText.h"

#include <QAbstractItemModel>
#include <QRect>

namespace {

// The rectangle that bounds a selection that is not empty.
QRect Bounds(const QItemSelection& selection) {
    QRect bounds;
    for (const QItemSelectionRange& range : selection) {
        bounds |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    }
    return bounds;
}

}  // namespace

int SelectedRows(const QItemSelection& selection) {
    return selection.isEmpty() ? 0 : Bounds(selection).height();
}

QString SelectionText(const QAbstractItemModel& model, const QItemSelection& selection) {
    if (selection.isEmpty()) return {};
    const QRect bounds = Bounds(selection);
    const int top = bounds.top();
    const int bottom = bounds.bottom();
    const int left = bounds.left();
    const int right = bounds.right();
    // A single rectangle, the grid's usual selection, needs no look-up per cell.
    const bool whole = selection.size() == 1;

    QString text;
    const auto appendLine = [&text, left, right](auto&& cellText) {
        for (int column = left; column <= right; ++column) {
            if (column > left) text += u'\t';
            text += cellText(column).trimmed();
        }
        text += u'\n';
    };
    if (top == 0 && bottom == model.rowCount() - 1) {
        appendLine(
            [&model](int column) { return model.headerData(column, Qt::Horizontal).toString(); });
    }
    for (int row = top; row <= bottom; ++row) {
        appendLine([&model, &selection, whole, row](int column) {
            const QModelIndex index = model.index(row, column);
            return whole || selection.contains(index) ? index.data().toString() : QString();
        });
    }
    return text;
}
