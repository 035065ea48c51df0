/*
 * Prints start-up time and idle memory to standard error, using the Linux /proc files of the
 * process itself. The constructor starts the clock and reads the switch; report() then queues
 * timers, so the figures appear only once the event loop runs.
 */
#include "shell/startupmeasure.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace vx
{

namespace
{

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
    // The command name in parentheses may itself contain spaces or ')', so fields are counted from
    // the last ')'.
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skipping ") " puts field 3 first in the stream.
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
    // The start time is in clock ticks since boot: at 100 ticks a second, 12345 becomes 123450 ms.
    return (now.tv_sec * 1000LL + now.tv_nsec / 1000000) - static_cast<long long>(start * 1000 / hz);
}

} // namespace

StartupMeasurement::StartupMeasurement()
{
    m_clock.start();
    const char *v = std::getenv("VELTRIX_MEASURE_STARTUP");
    m_requested = v && *v && std::string(v) != "0";
}

void StartupMeasurement::report() const
{
    if (!m_requested)
        return;
    // The clock is captured by value, so the timer does not need this object to be alive.
    QTimer::singleShot(0, [clock = m_clock] {
        std::fprintf(stderr, "startup-ms %lld (from process start %lld)\n",
                     static_cast<long long>(clock.elapsed()), sinceProcessStart());
    });
    QTimer::singleShot(1500, [] { std::fprintf(stderr, "idle-rss-kb %ld\n", residentKb()); });
    if (const char *q = std::getenv("VELTRIX_QUIT_AFTER_MS"))
        QTimer::singleShot(std::atoi(q), QCoreApplication::instance(), &QCoreApplication::quit);
}

} // namespace vx
