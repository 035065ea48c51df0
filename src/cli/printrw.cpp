// veltrix-cli print rw: the Recommended/Write report over classes on disk.
#include "cli/batchprint.h"
#include "cli/printsubcommand.h"
#include "print/rwreport.h"

namespace vx::cli
{

namespace
{

class PrintRw : public PrintSubcommand
{
public:
    // CLI11 keeps references to the members bound here and writes to them while parsing, so this
    // object must stay at its address until the command line has been read.
    explicit PrintRw(CLI::App &print)
    {
        m_sub = print.add_subcommand("rw", "the Recommended/Write report of classes on disk");
        m_sub
            ->add_option("--final-min", m_final,
                         "minimum final mark in percent, 0 to ignore (default: rwmark)")
            ->check(PercentRange());
        m_sub->add_option("--term-min", m_term, "minimum mark of the R/W term, 0 to ignore (default: rwmark)")
            ->check(PercentRange());
        m_args.add(m_sub);
    }
    bool parsed() const override { return m_sub->parsed(); }
    int run() const override
    {
        BatchPrintJob job;
        if (!job.prepare(m_args, *m_sub, false))
            return 1;
        // The option's count decides, not its value: --final-min 0 gives 0 and ignores the final
        // mark, while leaving the option out gives rwmark, although m_final is 0 in both cases.
        // The term minimum works the same way.
        const double minFinal = m_sub->count("--final-min") ? m_final : job.opt.rwmark;
        const double minTerm = m_sub->count("--term-min") ? m_term : job.opt.rwmark;
        PrintSink *sink = job.openSink(m_args);
        if (!sink)
            return 1;
        PrintOutput out(job.state, job.work, job.msgs, sink);
        const RwReportContext ctx{job.opt, job.work, job.state, {RwCompared(minFinal), RwCompared(minTerm)}};
        const RwBatchResult r = PrintRwBatch(out, m_args.classes, job.loader(), ctx, job.msgs);
        // A class before the R/W term is not a failure.
        return BatchPrintJob::Status(r.batch, out, r.wrongTerm.size());
    }

private:
    CLI::App *m_sub = nullptr;
    BatchPrintArgs m_args;
    double m_final = 0, m_term = 0;
};

} // namespace

std::unique_ptr<PrintSubcommand> AddPrintRw(CLI::App &print)
{
    // A heap object keeps its address when the returned pointer is moved, which the options bound
    // in the constructor rely on.
    return std::make_unique<PrintRw>(print);
}

} // namespace vx::cli
