// The veltrix program: start-up, the message loop, shutdown.
#include "platform/keyboard.h"
#include "platform/qtmessages.h"
#include "shell/program.h"
#include "shell/startupmeasure.h"

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    const vx::StartupMeasurement measure; // before Qt starts, so its figure covers that too
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrix");
    // Ties the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName("org.veltrix.Veltrix");

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    vx::QtMessages messages;
    auto locks = vx::MakeKeyboardLocks();
    vx::Program program(messages, *locks);
    program.startUp(args, std::cout, true, &measure);

    const int rc = app.exec();
    program.shutDown();
    return rc;
}
