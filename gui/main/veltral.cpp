// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program veltral: the main window, until it is closed.
#include <QApplication>

#include "files/regional_settings.h"
#include "main/Main.h"
#include "platform/Application.h"
#include "platform/Guard.h"
#include "words/decimal_separator.h"

int main(int argc, char* argv[]) {
    // The decimal separator starts as the user's regional setting.
    veltral::SetDecimalSeparator(veltral::RegionalDecimalSeparator());
    QApplication qtApplication(argc, argv);
    TApplication application;
    Guarded([&] {
        application.Initialize();
        application.CreateForm(mainForm);
        application.Run();
    });
    application.DestroyForms();
    return 0;
}
