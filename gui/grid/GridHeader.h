// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHeaderView>

// The fixed row or column of the grid: cells in the button-face colour with a
// raised edge, each text left-aligned 2 pixels in from the cell's left and
// top edges and clipped to it. Sections can be neither resized, moved nor
// clicked.
class GridHeader : public QHeaderView {
    Q_OBJECT

  public:
    GridHeader(Qt::Orientation orientation, QWidget* parent);

    // Draws one cell of a fixed row or column in `rect` with `text`.
    static void PaintCell(QPainter* painter, const QRect& rect, const QPalette& colours,
                          const QString& text);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
