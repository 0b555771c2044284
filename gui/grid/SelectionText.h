// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QItemSelection>
#include <QString>

class QAbstractItemModel;

// The cells of `selection` in `model` as tab-separated text, the way
// spreadsheets and editors paste a table: one line for each row of the
// rectangle that bounds the selection, in row order and each ended by "\n",
// the cells of a line in column order and separated by tabs. A cell of the
// rectangle that is not selected is empty. Texts go without the blanks at
// either end that align them in the grid (" 0.5" is "0.5"). When the
// rectangle spans every row of the model (whole columns are selected), a
// first line holds the headers of its columns. An empty selection gives "".
QString SelectionText(const QAbstractItemModel& model, const QItemSelection& selection);

// The number of rows of the rectangle that bounds `selection`; 0 when empty.
int SelectedRows(const QItemSelection& selection);

// The most rows a copy takes: as many as spreadsheets hold. Ten million rows
// would take seconds and a gigabyte of text.
inline constexpr int kMaxCopiedRows = 1048576;
