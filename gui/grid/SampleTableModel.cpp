// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "grid/SampleTableModel.h"

#include <limits>
#include <utility>

#include "engine/array_conversion.h"
#include "words/encoder.h"
#include "words/number_text.h"

SampleTableModel::SampleTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SampleTableModel::SetHeaders(const QStringList& headers) {
    headers_ = headers;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void SampleTableModel::SetTable(veltral::ConversionTable table) {
    beginResetModel();
    table_ = std::move(table);
    loaded_ = true;
    endResetModel();
}

void SampleTableModel::FillTable(veltral::LimitMode mode, int threads) {
    veltral::EncodeWindowWords(table_.values, mode, table_.codes, threads);
    if (table_.count() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int SampleTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    if (!loaded_) return 1;
    // A view counts rows in int; samples beyond that are not shown.
    constexpr auto kMaxRows = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(std::min(table_.count(), kMaxRows));
}

int SampleTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SampleTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= table_.count()) return {};
    switch (index.column()) {
        case DecColumn:
            return QString::fromStdString(veltral::DecText(table_.values[row]));
        case HexColumn:
            return QString::fromStdString(veltral::HexText(table_.codes[row]));
        case BinColumn: {
            const veltral::BinaryDigits digits = veltral::BinDigits(table_.codes[row]);
            return QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
        }
        default:
            return {};
    }
}

QVariant SampleTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return headers_.value(section);
    return loaded_ ? QString::number(section + 1) : QString();
}

Qt::ItemFlags SampleTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
