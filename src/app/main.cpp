// The veltrix program: start-up, the message loop, shutdown.
#include "platform/keyboard.h"
#include "platform/qtmessages.h"
#include "shell/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{

// VELTRIX_MEASURE_STARTUP=1 skips the title window's pause and reports on
// standard error how long start-up took and the resident memory once idle.
bool measuring()
{
    const char *v = std::getenv("VELTRIX_MEASURE_STARTUP");
    return v && *v && std::string(v) != "0";
}

long residentKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Milliseconds since the kernel started this process (10 ms steps), so the
// figure includes loading the libraries before main.
long long sinceProcessStart()
{
    std::ifstream f("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    // Fields after the command name start at 3; the start time is field 22.
    for (int i = 3; i < 22; ++i)
        rest >> field;
    unsigned long long start = 0;
    rest >> start;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const long hz = sysconf(_SC_CLK_TCK);
    return (now.tv_sec * 1000LL + now.tv_nsec / 1000000) - static_cast<long long>(start * 1000 / hz);
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrix");

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    vx::QtMessages messages;
    auto locks = vx::MakeKeyboardLocks();
    vx::Program program(messages, *locks);
    const bool measure = measuring();
    if (measure)
        program.shell().setTitleHold(0);
    program.startUp(args, std::cout);

    if (measure) {
        QTimer::singleShot(0, [&] {
            std::fprintf(stderr, "startup-ms %lld (from process start %lld)\n",
                         static_cast<long long>(clock.elapsed()), sinceProcessStart());
        });
        QTimer::singleShot(1500, [&] { std::fprintf(stderr, "idle-rss-kb %ld\n", residentKb()); });
        if (const char *q = std::getenv("VELTRIX_QUIT_AFTER_MS"))
            QTimer::singleShot(std::atoi(q), &app, &QApplication::quit);
    }

    const int rc = app.exec();
    program.shutDown();
    return rc;
}
