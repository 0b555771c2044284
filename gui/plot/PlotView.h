// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChartView>

// A pane of the plot window: the left mouse button drags a rubber band
// across it to zoom into the x range it spans; a right click asks for the
// whole view back (ResetRequested) instead of zooming out a step.
class PlotView : public QChartView {
    Q_OBJECT

  public:
    explicit PlotView(QChart* chart, QWidget* parent = nullptr);

  signals:
    void ResetRequested();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
