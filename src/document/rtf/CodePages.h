#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <memory>
#include <vector>

namespace rtf {

// One code page the reader decodes bytes with. Single-byte pages decode through a 256-entry table
// built once; multi-byte pages go through an ICU decoder and tell the tokenizer their lead bytes,
// because a trail byte may be "{", "}" or "\" and must not be read as RTF syntax.
class CodePage {
public:
    explicit CodePage(int number);

    int number() const { return m_number; }
    // For multi-byte pages: a byte that starts a two-byte character. Null for single-byte pages.
    const std::array<bool, 256>* leadBytes() const { return m_multiByte ? &m_lead : nullptr; }

    // Appends the decoded bytes to out. An incomplete multi-byte sequence at the end is dropped;
    // every call starts afresh.
    void decode(const char* bytes, qsizetype length, QString& out);

private:
    int m_number;
    bool m_multiByte = false;
    std::array<char16_t, 256> m_table{};
    std::array<bool, 256> m_lead{};
    std::unique_ptr<QStringDecoder> m_decoder;
};

// Code page of a font character set (\fcharsetN); 0 when the set means "the document's code page".
int codePageForCharset(int charset);

// Code pages in use by one document, created on first use.
class CodePages {
public:
    CodePages();
    ~CodePages();
    CodePage& get(int number);

private:
    struct Entry {
        int number;
        std::unique_ptr<CodePage> page;
    };
    std::vector<Entry> m_pages;
};

// The code page number the reader uses for fonts of the symbol character set: bytes are mapped
// to the Unicode characters the Symbol font draws for them.
inline constexpr int SymbolCodePage = 42;

// Windows-1252 bytes 0x80..0x9F; below and above them the page is Latin-1. The five bytes the page
// leaves undefined map to the C1 controls of the same value, so that no byte of a file is lost.
inline constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Windows-1252: the character for a byte.
inline constexpr char16_t cp1252CharFor(unsigned char b) { return b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b); }

// Windows-1252 as the writer needs it: the byte for a character, or 0 when it has none.
unsigned char cp1252ByteFor(char16_t c);

} // namespace rtf
