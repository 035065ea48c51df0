// A directory made unwritable for a test, whoever runs it.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::test
{

// Makes a directory unwritable for real while it lives. Permissions bind a
// normal user; root passes them by, so for root the directory is mounted
// read-only onto itself, and where mounting is not allowed (a container
// without CAP_SYS_ADMIN) the effective user becomes one the permissions
// bind, until the end of the scope.
class ReadOnlyDirectory
{
public:
    explicit ReadOnlyDirectory(const std::string &dir) : m_dir(dir)
    {
        if (::geteuid() != 0) {
            m_chmod = ::chmod(m_dir.c_str(), 0500) == 0;
            m_how = m_chmod ? "permissions 0500" : Failed("chmod");
            return;
        }
        if (::mount(m_dir.c_str(), m_dir.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            m_mounted = true;
            if (::mount(nullptr, m_dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
                m_how = "read-only bind mount";
                m_ok = true;
            } else {
                m_how = Failed("remount read-only");
            }
            return;
        }
        m_how = Failed("bind mount");
        // Without mounting: the directory belongs to an unprivileged user
        // who may read it but not write it, and the test runs as that user.
        const uid_t nobody = 65534;
        if (::chown(m_dir.c_str(), nobody, nobody) != 0 || ::chmod(m_dir.c_str(), 0500) != 0) {
            m_how += "; " + Failed("chown");
            return;
        }
        if (::setegid(nobody) != 0 || ::seteuid(nobody) != 0) {
            m_how += "; " + Failed("seteuid");
            if (::setegid(0) != 0)
                std::abort();
            return;
        }
        m_dropped = true;
        m_how += "; permissions 0500 for uid 65534";
    }
    ~ReadOnlyDirectory()
    {
        if (m_dropped && (::seteuid(0) != 0 || ::setegid(0) != 0))
            std::abort(); // the rest of the run would not be root
        if (m_mounted)
            ::umount2(m_dir.c_str(), MNT_DETACH);
        if (m_chmod || m_dropped)
            ::chmod(m_dir.c_str(), 0700);
    }
    ReadOnlyDirectory(const ReadOnlyDirectory &) = delete;
    ReadOnlyDirectory &operator=(const ReadOnlyDirectory &) = delete;

    bool ok() const { return m_ok || m_chmod || m_dropped; }
    // Only the effective user changed: files the fixture made as root
    // are then out of reach too, not just this directory.
    bool userChanged() const { return m_dropped; }
    // How the directory was made read-only, or why it could not be.
    const std::string &how() const { return m_how; }

private:
    static std::string Failed(const char *what) { return std::string(what) + ": " + std::strerror(errno); }

    std::string m_dir;
    std::string m_how;
    bool m_ok = false, m_mounted = false, m_chmod = false, m_dropped = false;
};

} // namespace vx::test
