// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/Plot.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "grid/SampleTableModel.h"
#include "platform/Guard.h"
#include "platform/ScreenFit.h"
#include "plot/PlotPanes.h"
#include "plot/ResponseCurves.h"
#include "plot/SampleCurves.h"

TformPlot::TformPlot(const SampleTableModel& samples, std::function<veltral::LimitMode()> mode,
                     std::function<QString()> modeTitle, QWidget* owner)
    : TForm(owner), table_(samples), modeTitle_(std::move(modeTitle)) {
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("График"));
    resize(kSize);

    Tabs = new QTabWidget(this);
    SamplesPanes = new PlotPanes({QStringLiteral("Номер отсчёта"), QStringLiteral("Значение"),
                                  QStringLiteral("Ошибка, ЕМР"), true, 2.0, 0.1, 1.0});
    ResponsePanes =
        new PlotPanes({QStringLiteral("Частота, доля fs"), QStringLiteral("Уровень, дБ"),
                       QStringLiteral("Разность, дБ"), false, 0.001, 10.0, 0.1});
    Tabs->addTab(SamplesPanes, QStringLiteral("Отсчёты"));
    Tabs->addTab(ResponsePanes, QStringLiteral("АЧХ"));
    samples_ = std::make_unique<SampleCurves>(*SamplesPanes, samples, std::move(mode));
    response_ = std::make_unique<ResponseCurves>(*ResponsePanes, samples);
    SamplesPanes->SetContent(samples_.get());
    ResponsePanes->SetContent(response_.get());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Tabs);

    auto* reset = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    reset->setContext(Qt::WindowShortcut);
    connect(reset, &QShortcut::activated, this, GuardedSlot(this, &TformPlot::EscapePressed));
    connect(&samples, &QAbstractItemModel::modelReset, this,
            GuardedSlot(this, &TformPlot::SamplesReset));
    connect(&samples, &QAbstractItemModel::dataChanged, this,
            GuardedSlot(this, &TformPlot::SamplesChanged));
    connect(this, &TForm::OnShow, this, GuardedSlot(this, &TformPlot::FormShow));
    ShowModeTitle();
}

TformPlot::~TformPlot() = default;

PlotPanes* TformPlot::CurrentPanes() const {
    return Tabs->currentWidget() == ResponsePanes ? ResponsePanes : SamplesPanes;
}

void TformPlot::RedrawIfDue() {
    SamplesPanes->RedrawIfDue();
    ResponsePanes->RedrawIfDue();
}

void TformPlot::ShowModeTitle() {
    const QString title = modeTitle_();
    SamplesPanes->SetTitle(title);
    ResponsePanes->SetTitle(title);
}

void TformPlot::SamplesReset() {
    response_->Invalidate();
    ShowModeTitle();
    SamplesPanes->ResetZoom();
    ResponsePanes->ResetZoom();
}

void TformPlot::SamplesChanged() {
    response_->Invalidate();
    ShowModeTitle();
    SamplesPanes->RequestRedraw();
    ResponsePanes->RequestRedraw();
}

void TformPlot::EscapePressed() { CurrentPanes()->ResetZoom(); }

void TformPlot::FormShow() {
    // Placed at the first showing; afterwards it stays where it was put,
    // on the screen.
    if (!placed_ && parentWidget() != nullptr) {
        placed_ = true;
        PlaceBeside(*this, *parentWidget()->window(), kSize);
    } else {
        KeepOnScreen(*this);
    }
}
