#include "SelectionText.h"

#include <QAbstractItemModel>
#include <algorithm>

QString SelectionText(const QAbstractItemModel& model, const QItemSelection& selection) {
    if (selection.isEmpty()) return {};
    int top = selection.constFirst().top();
    int bottom = selection.constFirst().bottom();
    int left = selection.constFirst().left();
    int right = selection.constFirst().right();
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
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
