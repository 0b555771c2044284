// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "words/conversion_table.h"
#include "words/limit_mode.h"

// The loaded samples as the grid shows them: one row per sample, the columns
// DEC, HEX and BIN, and the row number as the row's header. Texts (row
// numbers too) are made from the conversion table's values and codes when a
// cell is drawn, so a table of millions of samples costs its 10 bytes a
// sample and no more to show than a screenful. Before the first load it has
// one empty, unnumbered row.
class SampleTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { DecColumn, HexColumn, BinColumn, ColumnCount };

    explicit SampleTableModel(QObject* parent = nullptr);

    // The texts of the header row, one per column.
    void SetHeaders(const QStringList& headers);

    // Shows `table` (already encoded) instead of the samples shown so far.
    void SetTable(veltral::ConversionTable table);
    const veltral::ConversionTable& Table() const { return table_; }

    // Encodes every sample again in `mode` on up to `threads` threads and
    // redraws the DEC, HEX and BIN cells; the row numbers and headers stay.
    void FillTable(veltral::LimitMode mode, int threads);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    veltral::ConversionTable table_;
    bool loaded_ = false;
    QStringList headers_;
};
