// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QCloseEvent;

// The base class of the program's windows: a top-level widget that is shown,
// closed (only hidden, never deleted) and destroyed by the application object.
// Its controls use the window font (WindowFont()).
class TForm : public QWidget {
    Q_OBJECT

  public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Emits OnShow() first, so that stored placement and texts are restored
    // before the window appears, then shows it modeless, raises and
    // activates it.
    void Show();

    // Asks OnCloseQuery (canClose starts true) and, unless refused, hides the
    // window. Closing the main window terminates the application. The close
    // box of the title bar goes the same way.
    void Close();

    // Emits OnDestroy() once; later calls do nothing. The application object
    // calls it before deleting the window, while its controls still exist.
    void DoDestroy();

  signals:
    void OnShow();
    void OnCloseQuery(bool& canClose);
    void OnDestroy();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool destroyed_ = false;
};
