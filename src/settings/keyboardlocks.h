// Caps Lock and Num Lock, which the program sets from the options at start-up
// and on every reset, and gives back as it found them at exit.
#pragma once

namespace vx {

class KeyboardLocks {
public:
    virtual ~KeyboardLocks() = default;
    // Remembers the current lock states for RestoreState.
    virtual void RecordState() = 0;
    virtual void SetCapsLock(bool on) = 0;
    virtual void SetNumLock(bool on) = 0;
    virtual void RestoreState() = 0;
};

} // namespace vx
