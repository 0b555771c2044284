// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "grid/RowNumberColumn.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "grid/CutTextTip.h"

RowNumberColumn::RowNumberColumn(int rowHeight, QWidget* parent)
    : GridHeader(Qt::Vertical, parent) {
    setDefaultSectionSize(rowHeight);
    setMinimumSectionSize(rowHeight);
}

void RowNumberColumn::ShowRows(const QAbstractItemModel* model, qint64 offset, qint64 count) {
    if (model == rows_ && offset == offset_ && count == count_) return;
    rows_ = model;
    offset_ = offset;
    count_ = count;
    viewport()->update();
}

void RowNumberColumn::paintEvent(QPaintEvent* event) {
    if (rows_ == nullptr) return;
    QPainter painter(viewport());
    const int height = defaultSectionSize();
    const QRect area = event->rect();
    const qint64 top = (offset_ + std::max(0, area.top())) / height;
    const qint64 bottom = std::min(count_ - 1, (offset_ + area.bottom()) / height);
    for (qint64 row = top; row <= bottom; ++row) {
        PaintCell(&painter, CellRect(row), palette(),
                  rows_->headerData(static_cast<int>(row), Qt::Vertical).toString());
    }
}

QRect RowNumberColumn::CellRect(qint64 row) const {
    const int height = defaultSectionSize();
    return QRect(0, static_cast<int>(row * height - offset_), viewport()->width(), height);
}

bool RowNumberColumn::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return GridHeader::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const qint64 y = offset_ + help->pos().y();
    const qint64 row = y >= 0 ? y / defaultSectionSize() : -1;
    QString text;
    if (rows_ != nullptr && row >= 0 && row < count_) {
        text = rows_->headerData(static_cast<int>(row), Qt::Vertical).toString();
    }
    ShowTextIfCut(*help, viewport(), TextArea(CellRect(row)), text);
    return true;
}
