// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHeaderView>

// The fixed row or column of the grid: cells in the button-face colour with a
// raised edge, each text left-aligned 2 pixels in from the cell's left and
// top edges and clipped to it. Sections can be neither resized nor moved; a
// press of the left button on one is told by SectionPressed.
class GridHeader : public QHeaderView {
    Q_OBJECT

  public:
    GridHeader(Qt::Orientation orientation, QWidget* parent);

    // Where a cell's text is drawn: 2 pixels in from its left and top edges,
    // 1 short of its right and bottom ones (its raised edge).
    static QRect TextArea(const QRect& cell) { return cell.adjusted(2, 2, -1, -1); }
    // Draws one cell of a fixed row or column in `rect` with `text`.
    static void PaintCell(QPainter* painter, const QRect& rect, const QPalette& colours,
                          const QString& text);

  signals:
    // The left button pressed on section `logicalIndex` with `modifiers`.
    void SectionPressed(int logicalIndex, Qt::KeyboardModifiers modifiers);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
};
