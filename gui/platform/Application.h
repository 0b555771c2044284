// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <utility>
#include <vector>

#include "Form.h"

// The application object: creates and owns the program's windows, runs the
// event loop and shows the error box. One exists while the program runs,
// reachable through the global Application; a QApplication must exist first.
class TApplication : public QObject {
    Q_OBJECT

  public:
    // Qt's own settings (those of its file dialogs) are kept in memory only,
    // so that a run leaves nothing behind but the program's settings file.
    TApplication();
    // Destroys the windows still owned (see DestroyForms).
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Sets the application icon and Russian texts for Qt's own dialogs.
    void Initialize();

    // Creates a T, from `arguments` when given, owned by the application
    // object, and stores it in `reference`; the first window created is the
    // main window. If the constructor throws, `reference` is null and the
    // exception passes on.
    template <class T, class... Arguments>
    void CreateForm(T*& reference, Arguments&&... arguments) {
        reference = nullptr;
        forms_.reserve(forms_.size() + 1);  // so that adopting cannot fail
        T* form = new T(std::forward<Arguments>(arguments)...);
        reference = form;
        Adopt(form);
    }

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }

    // Shows the main window with its frame centred on the desktop (the area
    // spanning all monitors) and runs the event loop until Terminate(), then
    // destroys the windows (DestroyForms).
    void Run();
    // Ends the event loop after the current event; before Run() it makes
    // Run() return at once.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Destroys every owned window, newest first and the main window last,
    // each through DoDestroy() and then delete.
    void DestroyForms();

    // The error box: the message, with "." appended when it is not empty and
    // its last character is above "." (letters of any alphabet, digits, "/",
    // ":"), under the application title, with the stop icon and one OK button.
    static void ShowException(const std::exception& error);
    static void ShowException(const QString& message);
    // The text that the error box shows for `message`.
    static QString ErrorBoxText(const QString& message);

    // The executable's file name without its folder and without everything
    // from its first "." on, every character after the first in lower case:
    // "veltral" for veltral, "Veltral" for VELTRAL.EXE.
    static QString Title();
    static QString TitleFromFileName(const QString& fileName);

  private:
    void Adopt(TForm* form);

    std::vector<TForm*> forms_;  // in creation order
    bool running_ = false;
    bool terminated_ = false;
};

extern TApplication* Application;
