// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "platform/Form.h"
#include "words/limit_mode.h"

class PlotPanes;
class QTabWidget;
class ResponseCurves;
class SampleCurves;
class SampleTableModel;

// The plot window "График" of a table of samples, in two tabs of two panes
// each (PlotPanes): "Отсчёты", the samples and their quantized values
// against the row number with the error in LSB below (SampleCurves), and
// "АЧХ", the frequency response of the samples taken as FIR taps and of
// their quantized values, with the difference below (ResponseCurves).
// A rubber band drawn with the left mouse button zooms a tab in; a right
// click or Esc shows all of it again. It follows the table: encoding it
// again (a switch of the limiting mode) redraws both tabs, a new table
// shows the whole of it. It opens beside its owner, as large as fits the
// screen up to kSize, and is a window of its own on top of it, which closes
// it with itself.
class TformPlot : public TForm {
    Q_OBJECT

  public:
    static constexpr QSize kSize{720, 440};

    // Shows `samples`, which must outlive the window; `mode` gives the
    // limiting mode the table is encoded in and `modeTitle` its name, asked
    // at every change of the table, for the panes' titles.
    TformPlot(const SampleTableModel& samples, std::function<veltral::LimitMode()> mode,
              std::function<QString()> modeTitle, QWidget* owner = nullptr);
    ~TformPlot() override;

    QTabWidget* Tabs;
    PlotPanes* SamplesPanes;
    PlotPanes* ResponsePanes;
    SampleCurves* Samples() const { return samples_.get(); }
    ResponseCurves* Response() const { return response_.get(); }

    // The panes of the tab shown.
    PlotPanes* CurrentPanes() const;
    // Draws both tabs now where a change asked for it.
    void RedrawIfDue();

    // Event handlers.
    void SamplesReset();
    void SamplesChanged();
    void EscapePressed();
    void FormShow();

  private:
    void ShowModeTitle();

    const SampleTableModel& table_;
    std::function<QString()> modeTitle_;
    std::unique_ptr<SampleCurves> samples_;
    std::unique_ptr<ResponseCurves> response_;
    bool placed_ = false;
};
