// What the operator waits for when opening a long script: the real Open path of the program (file
// to script in the prompt's control, laid out in full), then showing the prompt, beside Qt's own
// plain-text load of the same text into a bare QTextEdit of the same size and font, in the same
// run. Also Start Scroll on each script, the longest time the user-interface thread was blocked
// during each load (a 5 ms timer that records its own lateness) and the resident memory with the
// 10 MB script open. Run it on a display of the prompt's size (Xvfb will do):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/controls/bench_open_script [rounds]
#include "../Statistics.h"
#include "../rtf/ScriptGenerator.h"
#include "app/Application.h"
#include "app/frmMain.h"
#include "document/rtf/Rtf.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "prompt/frmPrompt.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::median;

double longest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Records how late a timer that should fire every few milliseconds comes: the longest the event
// loop could not turn.
class LatenessProbe {
public:
    LatenessProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            m_longest = std::max(m_longest, now - m_last - Interval);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start(Interval);
    }
    double stop()
    {
        // The stretch since the last tick counts too.
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        m_longest = std::max(m_longest, now - m_last - Interval);
        m_timer.stop();
        return m_longest;
    }

private:
    static constexpr int Interval = 5;
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// An RTF script that is mostly one photograph-like picture: noise does not compress, so a JPEG of
// it is as large as a photograph of its size.
QByteArray pictureScript(qsizetype pictureBytes)
{
    int side = 1000;
    QByteArray jpeg;
    for (;;) {
        QImage image(side, side, QImage::Format_RGB32);
        auto* random = QRandomGenerator::global();
        for (int y = 0; y < side; ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < side; ++x)
                line[x] = random->generate() | 0xFF000000u;
        }
        jpeg.clear();
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 92);
        if (jpeg.size() >= pictureBytes)
            break;
        side = int(side * 1.1);
    }
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\pard\\fs96 Before the picture\\par\n";
    rtf += "{\\pict\\jpegblip\\picwgoal9000\\pichgoal9000\n" + jpeg.toHex() + "}\\par\nAfter the picture\\par\n}\n";
    return rtf;
}

struct Script {
    const char* name;
    QString rtfPath;
    QString textPath;
};

struct Figures {
    std::vector<double> open, show, start, blocked, peer;
};

} // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir settingsDir;
    platform::settings::setFileForTesting(settingsDir.filePath(QStringLiteral("bench.ini")));
    platform::setBeepForTesting([] {});
    platform::setMessageBoxForTesting(
        [](const platform::MessageBoxCall& call) { std::printf("message: %s\n", qPrintable(call.text)); });

    QTemporaryDir dir;
    std::vector<Script> scripts;
    // The peer reads the script's own text, as plain text, from a file of its own.
    const auto addScript = [&](const char* name, const QByteArray& rtf) {
        const auto document = rtf::read(rtf);
        const QString file = QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('-'));
        scripts.push_back({name, writeFile(dir, file + QStringLiteral(".rtf"), rtf),
                           writeFile(dir, file + QStringLiteral(".txt"), document->toPlainText().toUtf8())});
        std::printf("%-22s %6.1f MB of RTF, %lld characters of text, %d paragraphs\n", name, rtf.size() / 1048576.0,
                    static_cast<long long>(document->characterCount()), document->blockCount());
    };
    addScript("10 MB RTF", rtfbench::generateScript(10 * 1024 * 1024));
    addScript("1 MB RTF", rtfbench::generateScript(1024 * 1024));
    addScript("8 MB picture RTF", pictureScript(4 * 1024 * 1024));

    frmMain& main = frmMain::instance();
    frmPrompt& prompt = frmPrompt::instance();
    main.Show();
    QApplication::processEvents();
    // The peer: Qt's editor at the size and in the font of the prompt's script control, shown.
    QTextEdit peer;
    peer.setFrameShape(QFrame::NoFrame);
    peer.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    peer.setFont(prompt.RichTextBox1().font());

    LatenessProbe probe;
    std::vector<Figures> figures(scripts.size());
    double resident = 0;
    int width = 0;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < scripts.size(); ++i) {
            Figures& f = figures[i];
            QElapsedTimer clock;
            probe.start();
            clock.start();
            main.OpenScriptFile(scripts[i].rtfPath);
            const int range = prompt.RichTextBox1().verticalScrollInfo().nMax;
            f.open.push_back(double(clock.nsecsElapsed()) / 1e6);
            // What the open leaves to the event loop (taking the old script apart) blocks it too.
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            f.blocked.push_back(probe.stop());
            if (i == 0 && round == 0)
                resident = residentMegabytes();

            clock.restart();
            main.ShowPrompt();
            QApplication::processEvents();
            const int shownRange = prompt.RichTextBox1().verticalScrollInfo().nMax;
            f.show.push_back(double(clock.nsecsElapsed()) / 1e6);
            width = prompt.RichTextBox1().width();
            // Start Scroll looks for the end marker on every press; stopped again at once.
            clock.restart();
            prompt.cmdScroll_Click();
            f.start.push_back(double(clock.nsecsElapsed()) / 1e6);
            prompt.cmdScroll_Click();
            QApplication::processEvents();
            if (round == 0)
                std::printf("%-22s laid out %d px tall at load, %d px once shown\n", scripts[i].name, range + 1, shownRange + 1);
            prompt.cmdClose_Click();
            QApplication::processEvents();
        }
        peer.resize(prompt.RichTextBox1().size());
        peer.show();
        for (std::size_t i = 0; i < scripts.size(); ++i) {
            QElapsedTimer clock;
            clock.start();
            QFile file(scripts[i].textPath);
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            peer.setPlainText(QString::fromUtf8(file.readAll()));
            peer.document()->documentLayout()->documentSize();
            figures[i].peer.push_back(double(clock.nsecsElapsed()) / 1e6);
            peer.clear();
        }
        peer.hide();
    }

    std::printf("\nmedians of %d rounds, milliseconds; script control %d px wide\n", rounds, width);
    std::printf("%-22s %9s %9s %9s %13s %13s %9s\n", "", "open", "peer", "open/peer", "show prompt", "start scroll", "blocked");
    // The longest showing too: the first of the run is the program's first showing of its prompt.
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const Figures& f = figures[i];
        std::printf("%-22s %9.0f %9.0f %9.2f %13.1f %13.1f %9.1f\n", scripts[i].name, median(f.open), median(f.peer),
                    median(f.open) / std::max(1e-3, median(f.peer)), median(f.show), median(f.start), median(f.blocked));
        std::printf("%-22s %9s %9s %9s %13.1f %13s %9.1f  (longest)\n", "", "", "", "", longest(f.show), "", longest(f.blocked));
    }
    std::printf("resident memory with the 10 MB script open: %.0f MB\n", resident);
    main.Exit();
    return 0;
}
