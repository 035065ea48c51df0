#include "cli/pdf/pdfmodule.h"

#include "platform/printchannel.h"

#include <QGuiApplication>

#include <memory>
#include <string>

namespace
{

// The application object must outlive the printer, and both the sink. The
// pieces of a line are drawn together: one call per line instead of one per
// cell keeps a batch of full classes quick, and on a fixed-pitch grid the
// line breaks fall where they would.
class PdfSink : public vx::PrintSink
{
public:
    explicit PdfSink(const char *path)
    {
        // The tool's standard error carries its own messages only; Qt's
        // warnings (a missing XDG_RUNTIME_DIR, fonts) mean nothing to its caller.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
        m_setup = std::make_unique<vx::PrintSetup>();
        m_setup->usePdfFile(QString::fromLocal8Bit(path));
    }
    ~PdfSink() override
    {
        m_setup.reset();
        m_app.reset();
    }

    int open(vx::PageOrientation o, const vx::PrintFont &f, const std::string &name) override
    {
        m_line.clear();
        return sink().open(o, f, name);
    }
    void setFont(const vx::PrintFont &f) override
    {
        if (flush() == 0)
            sink().setFont(f);
    }
    int writeText(std::string_view utf8) override
    {
        m_line += utf8;
        return 0;
    }
    int endLine() override { return flush() ? m_error : sink().endLine(); }
    int formFeed() override { return flush() ? m_error : sink().formFeed(); }
    int carriageReturn() override { return flush() ? m_error : sink().carriageReturn(); }
    int close() override { return flush() ? m_error : sink().close(); }
    void abort() override
    {
        m_line.clear();
        sink().abort();
    }

private:
    vx::PrintSink &sink() { return m_setup->sink(); }
    int flush()
    {
        if (m_line.empty())
            return 0;
        m_error = sink().writeText(m_line);
        m_line.clear();
        return m_error;
    }

    std::string m_line;
    int m_error = 0;

    int m_argc = 1;
    char m_name[12] = "veltrix-cli";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
    std::unique_ptr<vx::PrintSetup> m_setup;
};

} // namespace

extern "C" vx::PrintSink *vx_pdf_sink_create(const char *path)
{
    if (QCoreApplication::instance())
        return nullptr;
    return new PdfSink(path);
}

extern "C" void vx_pdf_sink_destroy(vx::PrintSink *sink)
{
    delete sink;
}
