// VELTRIX_MEASURE_STARTUP=1 skips the title window's pause and reports on
// standard error how long start-up took and the resident memory once idle
// (VELTRIX_QUIT_AFTER_MS then ends the run). main() makes one first thing,
// so that its clock also covers starting Qt, and hands it to the program.
#pragma once

#include <QElapsedTimer>

namespace vx
{

class StartupMeasurement
{
public:
    // Reads the environment and starts the clock.
    StartupMeasurement();
    bool requested() const { return m_requested; }
    // Once start-up is done: the figures when the event loop is running.
    void report() const;

private:
    QElapsedTimer m_clock;
    bool m_requested;
};

} // namespace vx
