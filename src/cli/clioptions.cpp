#include "cli/clioptions.h"

#include "settings/optionsfile.h"
#include "settings/profilefile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace vx::cli
{

namespace
{

// Longer than any password; a file without a line end (or /dev/zero) is
// not read on and on.
constexpr std::size_t MaxPasswordLine = 1024;

// The first line of path, without its line end. Pipes are welcome
// (--password-file <(pass show class)), so the file need not be regular.
bool ReadFirstLine(const std::string &path, std::string &line)
{
    line.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    char c;
    while (line.size() < MaxPasswordLine) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0 || c == '\n')
            break;
        line += c;
    }
    ::close(fd);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return ok;
}

} // namespace

bool ReadCliOptions(const std::string &file, Options &opt, std::string &error)
{
    ProfileFile profile(file);
    if (!profile.Load()) {
        error = "Cannot read options file " + file + ": ";
        switch (profile.loadFailure()) {
        case SettingsReadFailure::NotRegular: error += "not a regular file"; break;
        case SettingsReadFailure::TooLarge: error += "larger than 1 MB"; break;
        default: error += IoErrorText(profile.loadError()); break;
        }
        return false;
    }
    ReadOptions(profile, opt);
    return true;
}

void PasswordOptions::add(CLI::App *sub, const std::string &what)
{
    m_option =
        sub->add_option("--password", m_password, what + " (visible to other users: prefer --password-file)");
    sub->add_option("--password-file", m_file, "file whose first line is the password")
        ->check(CLI::ExistingFile)
        ->excludes(m_option);
}

bool PasswordOptions::resolve(std::string &password, std::string &error) const
{
    if (m_option && m_option->count() > 0) {
        password = m_password;
        return true;
    }
    if (!m_file.empty()) {
        if (ReadFirstLine(m_file, password))
            return true;
        error = "Cannot read password file " + m_file;
        return false;
    }
    const char *env = std::getenv("VELTRIX_PASSWORD");
    password = env ? env : "";
    return true;
}

} // namespace vx::cli
