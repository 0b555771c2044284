// The program veltral: the main window, until it is closed.
#include <QApplication>

#include "Main.h"
#include "platform/Application.h"
#include "platform/Guard.h"

int main(int argc, char* argv[]) {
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
