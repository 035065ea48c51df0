/*
 * Adds the students of a CSV file to a loaded class and saves the result into another directory.
 * The constructor ties the options to members, which run reads after parsing. run loads the class
 * first, then reads and splits the file, settles the columns, maps the rows to students, reports
 * rows that were skipped or cut, appends and saves. Each step that fails ends the run before the
 * save, so nothing is written unless all went through.
 */
#include "cli/csvimportcmd.h"

#include "cli/stderrmessages.h"
#include "core/classstore.h"
#include "core/csvimport.h"
#include "print/printoutput.h"
#include "settings/classfileparams.h"

#include <filesystem>
#include <iostream>

namespace vx::cli
{

CsvImportCommand::CsvImportCommand(CLI::App &app)
{
    m_sub = app.add_subcommand("import-csv", "append the students of a CSV file to a class and save it");
    const char *flags[6] = {"--name-col",   "--surname-col",  "--given-col",
                            "--number-col", "--homeform-col", "--telephone-col"};
    const char *what[6] = {"the whole name",     "the surname",   "the given name",
                           "the student number", "the home form", "the telephone number"};
    // Kept so that the rules between the options can be set once all six exist.
    CLI::Option *opts[6];
    for (int i = 0; i < 6; ++i)
        opts[i] = m_sub
                      ->add_option(flags[i], m_cols[i],
                                   std::string("column of ") + what[i] + " (from 1; 0 leaves it out)")
                      ->check(CLI::Range(0, MaxCsvColumns));
    // A name comes either whole from one column or from a surname and a given name column. The
    // latter two need each other, so one of them alone is refused while parsing.
    opts[0]->excludes(opts[1])->excludes(opts[2]);
    opts[1]->needs(opts[2]);
    opts[2]->needs(opts[1]);
    auto *header = m_sub->add_flag("--header", m_header, "the first row holds titles, not a student");
    m_sub->add_flag("--no-header", m_noHeader, "the first row is a student")->excludes(header);
    m_sub->add_option("--separator", m_separator, "field separator (guessed when not given)")
        ->check(CLI::IsMember({",", ";", "tab"}));
    m_sub->add_option("--options", m_options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    m_password.add(m_sub, "password of a protected class");
    m_sub->add_option("CSVFILE", m_csvfile, "the class list, UTF-8 or Windows-1252")->required();
    m_sub->add_option("CLASSPATH", m_classpath, "directory and class name, without extension")->required();
    m_sub->add_option("DESTDIR", m_destdir, "directory the class is saved into")->required();
}

int CsvImportCommand::run() const
{
    StderrMessages err;
    Options opt;
    std::string error;
    if (!m_options.empty() && !ReadCliOptions(m_options, opt, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::string password;
    if (!m_password.resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    const std::filesystem::path cp(m_classpath);
    const std::string name = cp.filename().string();
    const std::string dir = cp.has_parent_path() ? cp.parent_path().string() : std::string(".");
    // Used for loading and saving the class, whose messages then name the class path. Messages
    // about the CSV file go to err directly.
    ClassNamingMessages m(err, name, m_classpath);
    classrec c;
    if (LoadClass(c, name, BatchLoadParams(opt, dir, opt.pwoptionondef, password), m) != LoadOutcome::Loaded)
        return 1;
    // A full class is refused before the CSV file is opened, as no row could be added.
    if (c.numofstudents >= MaxStudents) {
        ShowStudentLimit(err);
        return 1;
    }
    std::string bytes;
    if (!ReadCsvFile(m_csvfile, bytes, err))
        return 1;

    // IsMember has limited the text to a comma, a semicolon or the word "tab", so when it is not
    // "tab" its first character is the separator.
    const char sep = m_separator.empty()    ? GuessCsvSeparator(bytes)
                     : m_separator == "tab" ? '\t'
                                            : m_separator[0];
    const std::vector<CsvRow> rows = ParseCsv(bytes, sep, GuessCsvEncoding(bytes));
    CsvColumns cols = GuessCsvColumns(rows);
    bool anyColumn = false;
    // Tests whether an option was given, not its value: a 0 counts as given and also turns the
    // guess off.
    for (const auto &col : m_cols)
        anyColumn = anyColumn || col.has_value();
    // columns given replace the guess whole, so none is taken by surprise
    if (anyColumn) {
        int *fields[6] = {&cols.name,   &cols.surname,  &cols.given,
                          &cols.number, &cols.homeform, &cols.telephone};
        // With only --surname-col 2 and --given-col 3 this leaves surname 2, given 3 and the other
        // four at 0, left out.
        for (int i = 0; i < 6; ++i)
            *fields[i] = m_cols[i].value_or(0);
    }
    // With neither flag the guess about the first row stands. --no-header leaves m_header false,
    // which is the value wanted here.
    if (m_header || m_noHeader)
        cols.header = m_header;
    if (const auto refusal = CheckCsvColumns(cols)) {
        std::cerr << *refusal << '\n';
        return 2;
    }
    const std::vector<CsvStudent> mapped =
        MapCsvRows(rows, cols, CsvWidths{opt.uselongnames ? 20 : 14, opt.hflen}, CsvRoom(c));
    // what the preview of the program shows, one line for each row not taken whole
    static const char *const fields[CsvStudent::FieldCount] = {"name", "number", "home form", "telephone"};
    for (std::size_t r = 0; r < mapped.size(); ++r) {
        const CsvStudent &s = mapped[r];
        std::string note = s.skipped.empty() ? "" : "skipped: " + s.skipped;
        // A row cut in its name and home form reads "cut: name, home form": the first field brings
        // the "cut: " in front, later ones a comma.
        if (s.added())
            for (int f = 0; f < CsvStudent::FieldCount; ++f)
                if (s.cut[f])
                    note += (note.empty() ? "cut: " : ", ") + std::string(fields[f]);
        if (!note.empty())
            std::cout << "row " << r + 1 << ": " << note << '\n';
    }
    AppendCsvStudents(c, mapped, err);
    // The class keeps its stored name, and its password is taken from the loaded record, not from
    // the command line.
    const SaveParams sp = ClassSaveParams(opt, m_destdir, opt.classbackupdef);
    return SaveClass(c, c.classname.str(), PasswordToSave(c), sp, m) ? 0 : 1;
}

} // namespace vx::cli
