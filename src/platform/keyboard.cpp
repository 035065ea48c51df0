/*
 * Switches Caps Lock and Num Lock through XKB and can put both back as they were. RecordState has
 * to come before RestoreState, which otherwise does nothing. MakeKeyboardLocks picks this adapter
 * on xcb and falls back to the recorder when the display cannot be opened.
 */
#include "platform/keyboard.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vx
{

namespace
{

class XkbKeyboardLocks : public KeyboardLocks
{
public:
    explicit XkbKeyboardLocks(Display *dpy) : m_dpy(dpy)
    {
        // Which modifier bit carries Num Lock depends on the keymap, so it is asked for; 0 means
        // none.
        m_numMask = XkbKeysymToModifiers(m_dpy, XK_Num_Lock);
    }
    // The adapter owns the connection handed to it.
    ~XkbKeyboardLocks() override { XCloseDisplay(m_dpy); }

    void RecordState() override
    {
        m_saved = lockedMods();
        m_recorded = true;
    }
    void SetCapsLock(bool on) override { lock(LockMask, on); }
    void SetNumLock(bool on) override
    {
        // A keymap without Num Lock has no modifier to switch.
        if (m_numMask != 0)
            lock(m_numMask, on);
    }
    void RestoreState() override
    {
        if (!m_recorded)
            return;
        unsigned mask = LockMask | m_numMask;
        // Touches these two locks alone: with mask 0x12 and saved 0x10, Num Lock goes on and Caps
        // Lock off.
        XkbLockModifiers(m_dpy, XkbUseCoreKbd, mask, m_saved & mask);
        XFlush(m_dpy);
    }

private:
    unsigned lockedMods()
    {
        XkbStateRec st{};
        if (XkbGetState(m_dpy, XkbUseCoreKbd, &st) != Success)
            return 0;
        return st.locked_mods;
    }
    void lock(unsigned mask, bool on)
    {
        XkbLockModifiers(m_dpy, XkbUseCoreKbd, mask, on ? mask : 0);
        // No event loop serves this connection, so an unflushed request could sit in Xlib's
        // buffer.
        XFlush(m_dpy);
    }

    Display *m_dpy;
    unsigned m_numMask = 0;
    unsigned m_saved = 0;
    bool m_recorded = false;
};

} // namespace

std::unique_ptr<KeyboardLocks> MakeX11KeyboardLocks()
{
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    // Our own connection, so the adapter does not depend on Qt's platform headers.
    Display *dpy = XkbOpenDisplay(nullptr, nullptr, nullptr, &major, &minor, &reason);
    if (!dpy)
        return nullptr;
    return std::make_unique<XkbKeyboardLocks>(dpy);
}

std::unique_ptr<KeyboardLocks> MakeKeyboardLocks()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto x = MakeX11KeyboardLocks())
            return x;
    }
    return std::make_unique<RecordingKeyboardLocks>();
}

} // namespace vx
