// How long a paste of plain text takes to get into the script control, laid out completely, and
// how tall the layout estimate (which decides whether a paste is taken at all) makes it. A paste the
// control refuses prints "refused" and the time the refusal took. Prints milliseconds; run a
// release build, offscreen will do:
//   QT_QPA_PLATFORM=offscreen build/bench/controls/bench_richtextbox_paste [megabytes...]
#include "document/LayoutEstimate.h"
#include "platform/RichTextBox.h"
#include "platform/Shell.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextDocument>
#include <cstdio>

namespace {

// Lines of a script read aloud: a number and a handful of words, as operators paste them.
QString speech(qsizetype bytes)
{
    static const char* const words[] = {"alpha", "charlie", "delta", "golf",     "hotel", "india", "juliet",
                                        "kilo",  "lima",    "mike",  "november", "oscar", "papa"};
    QString text;
    text.reserve(bytes + 100);
    for (int line = 0; text.size() < bytes; ++line) {
        text += QString::number(line).rightJustified(5, QLatin1Char('0'));
        for (int w = 0; w < 3 + (line * 7) % 10; ++w)
            text += QLatin1Char(' ') + QLatin1String(words[(line * 5 + w * 3) % 13]);
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QList<double> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toDouble();
    if (sizes.isEmpty())
        sizes = {0.25, 0.5, 1, 2, 3};
    bool refused = false;
    platform::setMessageBoxForTesting([&](const platform::MessageBoxCall&) { refused = true; });
    std::printf("%8s %12s %12s %10s\n", "MB", "estimate px", "height px", "paste ms");
    for (const double megabytes : sizes) {
        platform::RichTextBox box;
        box.resize(1280, 800);
        box.show();
        QApplication::processEvents();
        const QString text = speech(qsizetype(megabytes * 1024 * 1024));
        QTextDocument alone;
        alone.setDefaultFont(box.document()->defaultFont());
        alone.setPlainText(text);
        const double estimate = platform::estimatedLayoutHeight(alone, box.viewport()->width());
        QGuiApplication::clipboard()->setText(text);
        refused = false;
        QElapsedTimer clock;
        clock.start();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&box, &paste);
        const int height = int(box.document()->documentLayout()->documentSize().height());
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (refused)
            std::printf("%8.2f %12.0f %12s %10.0f refused\n", megabytes, estimate, "-", ms);
        else
            std::printf("%8.2f %12.0f %12d %10.0f\n", megabytes, estimate, height, ms);
        std::fflush(stdout);
    }
    return 0;
}
