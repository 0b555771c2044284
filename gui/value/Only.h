// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

#include "platform/Form.h"
#include "words/limit_mode.h"

class QLineEdit;
class TFormStorage;
namespace Ui {
class TformOnly;
}

// The Value window: converts the value typed into txtDec, at every change of
// its text, into the code word's hex text (txtHex) and binary text (txtBin)
// in the limiting mode that the main window holds at that moment, which the
// function given at creation tells.
// FormStorage1 keeps the text of txtDec and the window's position and show
// state in the settings file between runs. The controls are public members
// named as in Only.ui; the generated layout class stays inside Only.cpp.
class TformOnly : public TForm {
    Q_OBJECT

  public:
    // `currentMode`: the limiting mode in force, asked at every conversion.
    explicit TformOnly(std::function<veltral::LimitMode()> currentMode, QWidget* owner = nullptr);
    ~TformOnly() override;

    QLineEdit* txtDec;
    QLineEdit* txtHex;
    QLineEdit* txtBin;
    TFormStorage* FormStorage1;

    // The change handler of txtDec. The text is read by veltral::TypedValue,
    // limited to -1..1: "" and "-" change nothing, and text that does not
    // convert (also a number beyond the range of a double, "1e400") changes
    // nothing and shows no message. The value is encoded in the mode that
    // `currentMode` gives now, by the encoder behind the main window's
    // RoundCode and TruncCode; txtHex then shows the code word as "0x%04X"
    // and txtBin its 16 binary digits.
    void txtDecChange();

  private:
    // Before the window first appears, after the stored placement is back:
    // keeps it on a screen and puts the focus on txtDec with its text
    // selected, so that typing replaces it.
    void FormShow();

    // The controls as Only.ui lays them out; the public members above point
    // into it.
    const std::unique_ptr<Ui::TformOnly> ui_;
    std::function<veltral::LimitMode()> currentMode_;
};

// The Value window created last; null until the first is.
extern TformOnly* formOnly;
