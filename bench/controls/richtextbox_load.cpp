// How long a long script takes to get into the script control, up to the point where the control
// reports its true scroll range (the whole document laid out), with Qt's own plain-text load as
// the peer. Prints milliseconds; run a release build, on any platform (offscreen will do):
//   QT_QPA_PLATFORM=offscreen build/bench/controls/bench_richtextbox_load [megabytes] [rounds]
#include "../Statistics.h"
#include "document/rtf/Rtf.h"
#include "platform/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A script as an editor writes one: a font and colour table, then paragraphs of prose with a
// bold word, a coloured phrase and an accented letter here and there.
QByteArray syntheticScript(qsizetype bytes, QString* plainText)
{
    // The index below is taken modulo 14, the length of this table, so the two have to change
    // together.
    static const char* const words[] = {"the",    "presenter", "reads", "every", "line",    "of",   "this",
                                        "script", "aloud",     "while", "it",    "scrolls", "past", "camera"};
    // The lone semicolon that opens the colour table leaves entry 0 as the default colour, so \cf1
    // is red. The code page matters for the \'e9 written further down.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\n"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}\n\\viewkind4\\uc1\n";
    int paragraph = 0;
    // The size is checked between paragraphs, so the script can run past the target by up to one
    // paragraph plus the closing brace. A target of 0 gives a header with no paragraphs.
    while (rtf.size() < bytes) {
        ++paragraph;
        // RTF counts font sizes in half points, so this is 48-point text, which wraps often and
        // makes a tall document.
        rtf += "\\pard\\f0\\fs96 ";
        QString text = QStringLiteral("Paragraph %1: ").arg(paragraph);
        rtf += text.toLatin1();
        for (int w = 0; w < 40; ++w) {
            // Odd paragraphs start at table entry 7 ("script") and even ones at entry 0 ("the"),
            // because 7 times the paragraph number modulo 14 is 7 or 0.
            const QByteArray word = words[(paragraph * 7 + w) % 14];
            // Over w = 0 to 39 the three tests hit different places: bold at 5, 18 and 31, colour
            // and second font at 9 and 26, the accented word at 3 and 22.
            if (w % 13 == 5) {
                rtf += "{\\b " + word + "}";
            } else if (w % 17 == 9) {
                rtf += "{\\cf1\\f1 " + word + "}";
            } else if (w % 19 == 3) {
                rtf += "caf\\'e9";
                // The plain text has to receive the decoded letter here, since this branch leaves
                // the loop body before the shared append below.
                text += QStringLiteral("caf\u00E9 ");
                rtf += ' ';
                continue;
            } else {
                rtf += word;
            }
            rtf += ' ';
            text += QString::fromLatin1(word) + QLatin1Char(' ');
        }
        rtf += "\\par\n";
        *plainText += text + QLatin1Char('\n');
    }
    rtf += "}\n";
    return rtf;
}

using bench::median;

// Load and layout are timed apart because a control may put off part of its layout until its
// scroll range is asked for.
struct Timed {
    double loadMs;
    double layoutMs;
    int contentHeight;
};

// Times one load into a fresh control. Pass both pointers or neither: only selectAllMs is tested,
// and attributesMs is written along with it.
Timed timeLoad(const std::function<void(platform::RichTextBox&)>& load, double* selectAllMs = nullptr,
               double* attributesMs = nullptr)
{
    platform::RichTextBox box;
    box.resize(1196, 800);
    box.show();
    // Handles the events of the first showing before the clock starts, so they are not charged to
    // the load.
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    load(box);
    const double loaded = double(clock.nsecsElapsed()) / 1e6;
    // Asking for the scroll range needs the whole document laid out, so the time of this call is
    // the layout still owed after the load.
    const platform::ScrollBarInfo info = box.verticalScrollInfo();
    const double total = double(clock.nsecsElapsed()) / 1e6;
    if (selectAllMs) {
        // What the prompt does on Select All: select the whole script, then read the seven
        // attributes of the selection.
        clock.restart();
        box.setSelStart(0);
        box.setSelLength(int(box.Text().size()));
        QElapsedTimer pass;
        pass.start();
        const bool mixed = !box.SelFontName() || !box.SelFontSize() || !box.SelBold() || !box.SelItalic() ||
                           !box.SelUnderline() || !box.SelStrikeThru() || !box.SelColor();
        *selectAllMs = double(clock.nsecsElapsed()) / 1e6;
        *attributesMs = double(pass.nsecsElapsed()) / 1e6;
        // The script mixes two fonts, bold and plain words and two colours, so a uniform result
        // means the selection did not cover it.
        if (!mixed)
            std::printf("(unexpected: a uniform selection)\n");
    }
    // The range counts from 0, so an nMax of 7999 means a content height of 8000 pixels.
    return {loaded, total - loaded, info.nMax + 1};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QString plain;
    const QByteArray rtf = syntheticScript(qsizetype(megabytes * 1024 * 1024), &plain);
    QTemporaryDir dir;
    const QString rtfPath = dir.filePath(QStringLiteral("script.rtf"));
    QFile file(rtfPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return 1;
    // Closing flushes what QFile still buffers; the control later reads the script by its path and
    // could otherwise find its end cut off.
    file.close();
    // The script holds ASCII bytes only, the accent being an escape, so this conversion loses
    // nothing. It is done once, outside the timed loads.
    const QString rtfText = QString::fromLatin1(rtf);
    std::printf("script: %.1f MB of RTF, %lld characters of text, %lld paragraphs\n", double(rtf.size()) / (1024 * 1024),
                static_cast<long long>(plain.size()), static_cast<long long>(plain.count(QLatin1Char('\n'))));

    std::vector<double> reader, rtfLoad, rtfLayout, fileLoad, fileLayout, peerLoad, peerLayout, selectAll, attributes;
    int height = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // The result is kept in a variable so that destroying the document falls after the reading
        // is recorded.
        const auto document = rtf::read(rtf);
        reader.push_back(double(clock.nsecsElapsed()) / 1e6);

        double selectAllMs = 0;
        double attributesMs = 0;
        Timed t = timeLoad([&](platform::RichTextBox& box) { box.setTextRTF(rtfText); }, &selectAllMs, &attributesMs);
        selectAll.push_back(selectAllMs);
        attributes.push_back(attributesMs);
        rtfLoad.push_back(t.loadMs);
        rtfLayout.push_back(t.layoutMs);
        height = t.contentHeight;

        // Unlike the load from a string, this time includes reading the file.
        t = timeLoad([&](platform::RichTextBox& box) { box.setFileName(rtfPath); });
        fileLoad.push_back(t.loadMs);
        fileLayout.push_back(t.layoutMs);

        // The peer: Qt's own editor given the same text, laid out in full, with Qt's defaults.
        t = timeLoad([&](platform::RichTextBox& box) { static_cast<QTextEdit&>(box).QTextEdit::setPlainText(plain); });
        peerLoad.push_back(t.loadMs);
        peerLayout.push_back(t.layoutMs);
    }

    std::printf("medians of %d rounds, milliseconds        load   layout   total\n", rounds);
    std::printf("rtf::read alone                          %7.0f\n", median(reader));
    // The total is the sum of two medians, which need not be the median of the sums: loads of 100,
    // 200 and 300 with layouts of 30, 10 and 20 print 220, though the middle round took 210.
    std::printf("TextRTF = ...                            %7.0f  %7.0f  %7.0f\n", median(rtfLoad), median(rtfLayout),
                median(rtfLoad) + median(rtfLayout));
    std::printf("FileName = script.rtf                    %7.0f  %7.0f  %7.0f\n", median(fileLoad), median(fileLayout),
                median(fileLoad) + median(fileLayout));
    std::printf("peer: setPlainText, same text            %7.0f  %7.0f  %7.0f\n", median(peerLoad), median(peerLayout),
                median(peerLoad) + median(peerLayout));
    std::printf("select all, then its seven attributes  %7.0f\n", median(selectAll));
    std::printf("  of which reading the attributes      %7.0f\n", median(attributes));
    // The height is that of the last round's RTF load. A ratio above 1 means the RTF took longer
    // than the plain text did.
    std::printf("content height %d px; RTF load / peer %.2f\n", height,
                (median(rtfLoad) + median(rtfLayout)) / (median(peerLoad) + median(peerLayout)));
    return 0;
}
