// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QLineEdit;

// Makes an edit select its whole text whenever it receives the focus other
// than by a mouse click: by Tab or Shift+Tab, by a shortcut or from the
// program. Focus that comes back with its window or after a pop-up menu
// leaves the selection the edit had, and a click places the cursor as usual.
class AutoSelect : public QObject {
  public:
    // Installs the behaviour on `edit`, which owns it.
    static void Install(QLineEdit* edit);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit AutoSelect(QLineEdit* edit);

    QLineEdit* edit_;
};
