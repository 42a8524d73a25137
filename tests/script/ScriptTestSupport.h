#pragma once

// Shared by the script tests: a file dialog answered from a queue, small script files on disk,
// and reading a paragraph's formatting through the control.
#include "TestSupport.h"
#include "state/Preferences.h"

#include <QFile>
#include <deque>
#include <functional>
#include <optional>

namespace scripttest {

using Mode = platform::CommonDialog::Mode;

// Answers the shared file dialog in turn from queued answers; a showing with no answer queued
// counts as a cancel. Every showing is recorded with the settings it was shown with.
class DialogAnswers {
public:
    struct Question {
        Mode mode;
        QString filter;
        QString fileName;
    };

    DialogAnswers()
    {
        platform::CommonDialog::setAnswererForTesting([this](Mode mode, const QString& filter, const QString& fileName) {
            questions.push_back({mode, filter, fileName});
            // The cancel error travels with the dialog itself; record it as it stood when shown.
            cancelErrors.push_back(frmPrompt::instance().CommonDialog1.CancelError);
            if (answers.empty())
                return std::optional<QString>();
            auto answer = std::move(answers.front());
            answers.pop_front();
            return answer(fileName);
        });
    }
    ~DialogAnswers() { platform::CommonDialog::setAnswererForTesting({}); }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    void choose(const QString& path)
    {
        answers.push_back([path](const QString&) { return std::optional<QString>(path); });
    }
    void cancel()
    {
        answers.push_back([](const QString&) { return std::optional<QString>(); });
    }
    // OK with whatever name the dialog was shown with.
    void acceptProposed()
    {
        answers.push_back([](const QString& shown) { return std::optional<QString>(shown); });
    }

    std::deque<std::function<std::optional<QString>(const QString&)>> answers;
    std::vector<Question> questions;
    std::vector<bool> cancelErrors;
};

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// A small RTF script: two fonts, a bold word, a coloured italic word, two paragraphs.
inline const QByteArray sampleRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl ;\\red200\\green10\\blue30;}\r\n"
    "\\pard\\f0\\fs40 Opening \\b bold\\b0  and \\cf1\\i red\\cf0\\i0  words\\par\r\n"
    "\\f1\\fs28 Second paragraph\\par\r\n}\r\n";
inline const QString sampleText = QStringLiteral("Opening bold and red words\nSecond paragraph");

inline QStringList paragraphsOf(const platform::RichTextBox& box) { return box.Text().split(QLatin1Char('\n')); }

// Selects `length` characters from `offset` within paragraph `number` (counted from 1).
inline void selectInParagraph(platform::RichTextBox& box, int number, int offset, int length)
{
    const QStringList paragraphs = paragraphsOf(box);
    int start = 0;
    for (int i = 0; i < number - 1 && i < paragraphs.size(); ++i)
        start += static_cast<int>(paragraphs[i].size()) + 1;
    box.setSelStart(start + offset);
    box.setSelLength(length);
}

// Everything the operator could see of the script and its file, to prove an operation left it.
struct ScriptSnapshot {
    QString text;
    QString rtf;
    QString fileName;

    static ScriptSnapshot take()
    {
        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        return {box.Text(), box.TextRTF(), box.FileName()};
    }
    bool operator==(const ScriptSnapshot&) const = default;
};

} // namespace scripttest
