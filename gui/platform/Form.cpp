// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form.h"

#include <QCloseEvent>
#include <QGuiApplication>

#include "Application.h"
#include "WindowFont.h"

TForm::TForm(QWidget* parent) : QWidget(parent) { setFont(WindowFont()); }

TForm::~TForm() { DoDestroy(); }

void TForm::Show() {
    emit OnShow();
    show();
    // The offscreen platform (tests, pictures) has no stacking order.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
    activateWindow();
}

void TForm::Close() {
    bool canClose = true;
    emit OnCloseQuery(canClose);
    if (!canClose) return;
    hide();
    if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TForm::DoDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    emit OnDestroy();
}

void TForm::closeEvent(QCloseEvent* event) {
    // Qt must not close the window on its own: Close() decides and only hides.
    event->ignore();
    Close();
}
