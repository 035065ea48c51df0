// The few settings the command-line tool needs, read from an options file,
// and the class password given to it.
// Kept apart so that the settings layer's own reader can take its place.
#pragma once

#include "settings/options.h"

#include <CLI/CLI.hpp>

#include <string>

namespace vx::cli
{

// Reads the keys the tool uses into opt (which keeps its defaults for
// missing keys). False with a message when the file cannot be read.
bool ReadCliOptions(const std::string &file, Options &opt, std::string &error);

// --password and --password-file of one subcommand. A password on the
// command line is visible to every user in the process list; the file (or
// the environment variable VELTRIX_PASSWORD) keeps it out of there.
class PasswordOptions
{
public:
    void add(CLI::App *sub, const std::string &what);
    // The password given: --password, else the first line of
    // --password-file, else $VELTRIX_PASSWORD, else empty. False with a
    // message when the file cannot be read.
    bool resolve(std::string &password, std::string &error) const;

private:
    CLI::Option *m_option = nullptr;
    std::string m_password;
    std::string m_file;
};

} // namespace vx::cli
