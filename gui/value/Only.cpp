// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "value/Only.h"

#include <QPalette>

#include "platform/Guard.h"
#include "platform/ScreenFit.h"
#include "platform/WindowFrame.h"
#include "ui_Only.h"
#include "value/AutoSelect.h"
#include "value/FormStorage.h"
#include "words/encoder.h"
#include "words/number_text.h"
#include "words/typed_value.h"

TformOnly* formOnly = nullptr;

namespace {

// The designed place on the screen (the form description keeps only the size).
constexpr QPoint kDesignedPosition(926, 658);

// The outputs are read-only: they show it in the colour of a scroll bar's
// track, for which the nearest role of the palette is that of buttons.
void ShowAsOutput(QLineEdit* edit) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
}

}  // namespace

TformOnly::TformOnly(std::function<veltral::LimitMode()> currentMode, QWidget* owner)
    : TForm(owner), ui_(std::make_unique<Ui::TformOnly>()), currentMode_(std::move(currentMode)) {
    ui_->setupUi(this);
    txtDec = ui_->txtDec;
    txtHex = ui_->txtHex;
    txtBin = ui_->txtBin;
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    WindowFrames::MoveTo(*this, kDesignedPosition);
    ShowAsOutput(txtHex);
    ShowAsOutput(txtBin);
    AutoSelect::Install(txtDec);
    AutoSelect::Install(txtHex);
    AutoSelect::Install(txtBin);

    FormStorage1 = new TFormStorage(this);
    FormStorage1->StoreText(txtDec);
    // After FormStorage1's, so that the restored position is the one kept on
    // screen.
    connect(this, &TForm::OnShow, this, GuardedSlot(this, &TformOnly::FormShow));
    // The designed text is in place, so building the window converts nothing.
    connect(txtDec, &QLineEdit::textChanged, this, GuardedSlot(this, &TformOnly::txtDecChange));
}

// Saves through FormStorage1 while the controls still exist, also when the
// window is deleted without the application object.
TformOnly::~TformOnly() { DoDestroy(); }

void TformOnly::FormShow() {
    KeepOnScreen(*this);
    txtDec->setFocus();
    txtDec->selectAll();
}

void TformOnly::txtDecChange() {
    std::optional<double> value;
    try {
        value = veltral::TypedValue(txtDec->text().toStdString(), true);
    } catch (const veltral::ConvertError&) {
        return;
    }
    if (!value) return;
    const int codeWord = veltral::EncodeWord(*value, currentMode_());
    txtHex->setText(QString::fromStdString(veltral::HexText(codeWord)));
    txtBin->setText(QString::fromStdString(veltral::BinText(codeWord)));
}
