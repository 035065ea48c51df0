// Caps Lock and Num Lock, which the program sets from the options at start-up
// and on every reset, and gives back as it found them at exit.
#pragma once

namespace vx
{

class KeyboardLocks
{
public:
    virtual ~KeyboardLocks() = default;
    // Remembers the current lock states for RestoreState.
    virtual void RecordState() = 0;
    virtual void SetCapsLock(bool on) = 0;
    virtual void SetNumLock(bool on) = 0;
    virtual void RestoreState() = 0;
};

// Changes nothing and only keeps the wanted states: for runs without a
// keyboard of their own (no X11 display, the command-line tool, tests).
class RecordedKeyboardLocks : public KeyboardLocks
{
public:
    bool capsLock = false;
    bool numLock = false;
    int recordCount = 0;
    int restoreCount = 0;

    void RecordState() override
    {
        ++recordCount;
        m_caps = capsLock;
        m_num = numLock;
    }
    void SetCapsLock(bool on) override { capsLock = on; }
    void SetNumLock(bool on) override { numLock = on; }
    void RestoreState() override
    {
        ++restoreCount;
        capsLock = m_caps;
        numLock = m_num;
    }

private:
    bool m_caps = false;
    bool m_num = false;
};

} // namespace vx
