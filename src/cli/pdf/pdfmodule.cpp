#include "cli/pdf/pdfmodule.h"

#include "core/messages.h"
#include "platform/printchannel.h"

#include "platform/bargraphgrid.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The tool's standard error carries its own messages only; Qt's warnings (a
// missing XDG_RUNTIME_DIR, fonts) mean nothing to its caller.
void QuietOffscreenQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A device or a pipe cannot be read back to check the document, so Qt draws
// into a private file that is checked and then copied there.
class PdfTarget
{
public:
    explicit PdfTarget(const char *path) : m_drawTo(path)
    {
        struct stat st {
        };
        if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            const char *tmp = std::getenv("TMPDIR");
            std::string temp = std::string(tmp && *tmp ? tmp : "/tmp") + "/veltrix-pdf.XXXXXX";
            const int fd = ::mkstemp(temp.data());
            if (fd >= 0) {
                ::close(fd);
                m_device = path;
                m_temp = temp;
                m_drawTo = temp;
            }
        }
    }
    ~PdfTarget()
    {
        if (!m_temp.empty())
            ::unlink(m_temp.c_str());
    }
    PdfTarget(const PdfTarget &) = delete;
    PdfTarget &operator=(const PdfTarget &) = delete;

    const std::string &drawTo() const { return m_drawTo; }
    // The outcome of drawing, after the copy to a device.
    vx::IoResult finish(vx::IoResult drawn) const
    {
        return drawn == vx::IoResult::Ok && !m_device.empty() ? copyToDevice() : drawn;
    }

private:
    // Written in place: the node itself is never replaced.
    vx::IoResult copyToDevice() const
    {
        const int in = ::open(m_temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return vx::IoResult::DiskReadError;
        const int out = ::open(m_device.c_str(), O_WRONLY | O_CLOEXEC);
        vx::IoResult code = out < 0 ? vx::IoResultFromErrno(errno) : vx::IoResult::Ok;
        char buf[65536];
        while (code == vx::IoResult::Ok) {
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                code = n < 0 ? vx::IoResult::DiskReadError : vx::IoResult::Ok;
                break;
            }
            for (ssize_t done = 0; code == vx::IoResult::Ok && done < n;) {
                const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
                if (w < 0 && errno != EINTR)
                    code = vx::IoResultFromErrno(errno);
                else if (w > 0)
                    done += w;
            }
        }
        if (out >= 0 && ::close(out) != 0 && code == vx::IoResult::Ok)
            code = vx::IoResultFromErrno(errno);
        ::close(in);
        return code;
    }

    std::string m_drawTo;
    std::string m_device; // the target when it is not a regular file
    std::string m_temp;   // where Qt draws then
};

// The application object must outlive the printer, and both the sink. The
// pieces of a line are drawn together: one call per line instead of one per
// cell keeps a batch of full classes quick, and on a fixed-pitch grid the
// line breaks fall where they would.
class PdfSink : public vx::PrintSink
{
public:
    explicit PdfSink(const char *path) : m_target(path)
    {
        QuietOffscreenQt();
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
        m_setup = std::make_unique<vx::PrintSetup>();
        m_setup->usePdfFile(QString::fromLocal8Bit(m_target.drawTo().c_str()));
    }
    ~PdfSink() override
    {
        m_setup.reset();
        m_app.reset();
    }

    vx::IoResult open(vx::PageOrientation o, const vx::PrintFont &f, const std::string &name) override
    {
        m_line.clear();
        return sink().open(o, f, name);
    }
    void setFont(const vx::PrintFont &f) override
    {
        if (flushed())
            sink().setFont(f);
    }
    vx::IoResult writeText(std::string_view utf8) override
    {
        m_line += utf8;
        return vx::IoResult::Ok;
    }
    vx::IoResult endLine() override { return flushed() ? sink().endLine() : m_error; }
    vx::IoResult formFeed() override { return flushed() ? sink().formFeed() : m_error; }
    vx::IoResult carriageReturn() override { return flushed() ? sink().carriageReturn() : m_error; }
    vx::IoResult close() override
    {
        if (!flushed())
            return m_error;
        return m_target.finish(sink().close());
    }
    void abort() override
    {
        m_line.clear();
        sink().abort();
    }

private:
    vx::PrintSink &sink() { return m_setup->sink(); }

    // Draws the pending line; false when that failed, with the reason in m_error.
    bool flushed()
    {
        if (m_line.empty())
            return true;
        m_error = sink().writeText(m_line);
        m_line.clear();
        return m_error == vx::IoResult::Ok;
    }

    std::string m_line;
    vx::IoResult m_error = vx::IoResult::Ok;
    PdfTarget m_target;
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

extern "C" int vx_bargraph_pdf(const char *path, const vx::classrec *cls, int finalMarks,
                               const char *printDate, const char *teacherName)
{
    if (QCoreApplication::instance() || !cls)
        return -1;
    QuietOffscreenQt();
    PdfTarget target(path);
    int argc = 1;
    char name[12] = "veltrix-cli";
    char *argv[2] = {name, nullptr};
    // The chart is drawn by the grid control, a widget.
    QApplication app(argc, argv);
    const vx::PrintState defaults;
    vx::GridControl grid;
    vx::SetUpBarGraphGrid(grid, QString::fromStdString(defaults.fontName), defaults.fontBaseSize);
    const vx::StatsBasis basis = finalMarks ? vx::StatsBasis::Final : vx::StatsBasis::Term;
    const vx::BarGraphChart chart = vx::BuildBarGraph(*cls, basis);
    vx::DrawBarGraph(grid, chart);
    const QString header =
        vx::ToQ(vx::BarGraphHeader(*cls, basis, printDate ? printDate : "", teacherName ? teacherName : ""));
    grid.setPrintSettings(vx::BarGraphPrintSettings(chart, header, {}));
    vx::IoResult r;
    {
        vx::PrintSetup setup;
        setup.usePdfFile(QString::fromLocal8Bit(target.drawTo().c_str()));
        r = vx::PrintGridControl(grid, setup.printer(), QStringLiteral("Veltrix"));
    }
    return static_cast<int>(target.finish(r));
}
