// Feeds arbitrary bytes to the RTF reader, writes what it read and reads that back: the reader
// must survive anything, and the writer's output must read back to the same text and write out
// byte for byte the same again.
#include "document/AppError.h"
#include "document/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

static void fail(const char* what, const QByteArray& written)
{
    std::fprintf(stderr, "%s\n--- written:\n%s\n", what, written.left(4000).constData());
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::unique_ptr<QTextDocument> first;
    rtf::Faults faults;
    try {
        first = rtf::read(bytes, &faults);
    } catch (const platform::AppError&) {
        return 0;
    }
    for (const rtf::Fault& f : faults)
        if (rtf::describe(f).isEmpty() || f.offset < 0 || f.offset > bytes.size())
            fail("a fault was reported without a place in the input", QByteArray());
    const QByteArray written = rtf::write(*first);
    for (char c : written)
        if (static_cast<unsigned char>(c) > 0x7F)
            fail("the writer wrote a byte outside ASCII", written);
    if (!written.endsWith("\\par\r\n}\r\n"))
        fail("the output does not end with the last paragraph, a line break, } and a line break", written);
    std::unique_ptr<QTextDocument> second;
    try {
        second = rtf::read(written, &faults);
    } catch (const platform::AppError&) {
        fail("the reader rejected what the writer wrote", written);
    }
    if (!faults.empty())
        fail("the reader found damage in what the writer wrote", written);
    if (second->toRawText() != first->toRawText())
        fail("the text changed on the way through the writer", written);
    if (rtf::write(*second) != written)
        fail("writing what was read back gives other RTF", written);
    return 0;
}
