// The keyboard lock adapters: XKB on an X11 display, and a recorder for
// runs without one (Wayland, offscreen, tests).
#pragma once

#include "settings/keyboardlocks.h"

#include <memory>

namespace vx
{

// Keeps the wanted states and touches no keyboard.
class RecordingKeyboardLocks : public KeyboardLocks
{
public:
    RecordingKeyboardLocks(bool caps = false, bool num = false) : m_caps(caps), m_num(num) {}
    void RecordState() override
    {
        m_savedCaps = m_caps;
        m_savedNum = m_num;
        m_recorded = true;
    }
    void SetCapsLock(bool on) override { m_caps = on; }
    void SetNumLock(bool on) override { m_num = on; }
    void RestoreState() override
    {
        if (!m_recorded)
            return;
        m_caps = m_savedCaps;
        m_num = m_savedNum;
    }
    bool capsLock() const { return m_caps; }
    bool numLock() const { return m_num; }
    bool recorded() const { return m_recorded; }

private:
    bool m_caps, m_num;
    bool m_savedCaps = false, m_savedNum = false;
    bool m_recorded = false;
};

// XKB on the X server named by $DISPLAY. Null when there is no X11 display
// or the server lacks the XKB extension.
std::unique_ptr<KeyboardLocks> MakeX11KeyboardLocks();

// The X11 adapter when the program runs on xcb, else the recorder.
std::unique_ptr<KeyboardLocks> MakeKeyboardLocks();

} // namespace vx
