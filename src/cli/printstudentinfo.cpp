// veltrix-cli print studentinfo: the student information printout over
// classes on disk.
#include "cli/batchprint.h"
#include "cli/printsubcommand.h"
#include "print/studentinforeport.h"
#include "settings/comments.h"

#include <filesystem>

namespace vx::cli
{

namespace
{

// Each --no flag is stored as typed and turned round only in run, so a member that is false means
// the column is printed. The teacher comments are the exception: they have to be asked for.
class PrintStudentInfo : public PrintSubcommand
{
public:
    // The flags are bound by reference to the members, so the object must exist, unmoved, when the
    // command line is parsed.
    explicit PrintStudentInfo(CLI::App &print)
    {
        m_sub = print.add_subcommand("studentinfo", "the student information printout of classes on disk");
        m_sub->add_flag("--no-number", m_noNumber, "leave the student number column blank");
        m_sub->add_flag("--no-homeform", m_noHomeform, "leave the home form column blank");
        m_sub->add_flag("--no-telephone", m_noTelephone, "leave the telephone column blank");
        m_sub->add_flag("--comments", m_comments, "print each student's teacher comments");
        m_sub->add_flag("--no-absences", m_noAbsences, "leave the absences column blank");
        m_sub->add_flag("--no-lates", m_noLates, "leave the lates column blank");
        m_sub->add_flag("--no-term", m_noTerm, "leave the current term mark column blank");
        m_sub->add_flag("--no-final", m_noFinal, "leave the final mark column blank");
        m_args.add(m_sub);
    }
    bool parsed() const override { return m_sub->parsed(); }
    int run() const override
    {
        BatchPrintJob job;
        if (!job.prepare(m_args, *m_sub, false))
            return 1;
        // With --no-lates alone, lates becomes false, the other columns stay true and comments
        // stays false. A new column needs its flag, its member and its line here.
        StudentInfoColumns columns;
        columns.studentNumber = !m_noNumber;
        columns.homeform = !m_noHomeform;
        columns.telephone = !m_noTelephone;
        columns.comments = m_comments;
        columns.absences = !m_noAbsences;
        columns.lates = !m_noLates;
        columns.termMark = !m_noTerm;
        columns.finalMark = !m_noFinal;
        Comments comments;
        // The comments file is read only when its text will be printed; otherwise the empty
        // Comments object goes into the context. The error_code form of current_path gives an
        // empty path on failure where the other form would throw.
        if (m_comments) {
            std::error_code ec;
            LoadComments(comments, job.opt.commfilepath.str(), std::filesystem::current_path(ec).string());
        }
        PrintSink *sink = job.openSink(m_args);
        if (!sink)
            return 1;
        // out, the context and the loader all draw on job, so job has to outlive the batch.
        PrintOutput out(job.state, job.work, job.msgs, sink);
        const StudentInfoContext ctx{job.opt, job.work, job.state, comments, columns};
        const BatchResult r = PrintStudentInfoBatch(out, m_args.classes, job.loader(), ctx, job.msgs);
        return BatchPrintJob::Status(r, out);
    }

private:
    CLI::App *m_sub = nullptr;
    BatchPrintArgs m_args;
    bool m_noNumber = false, m_noHomeform = false, m_noTelephone = false, m_comments = false,
         m_noAbsences = false, m_noLates = false, m_noTerm = false, m_noFinal = false;
};

} // namespace

// The caller owns the result and must keep it through both parsing and run, since the subcommand
// writes into its members.
std::unique_ptr<PrintSubcommand> AddPrintStudentInfo(CLI::App &print)
{
    return std::make_unique<PrintStudentInfo>(print);
}

} // namespace vx::cli
