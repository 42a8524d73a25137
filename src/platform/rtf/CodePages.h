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

    int number() const { return number_; }
    // For multi-byte pages: a byte that starts a two-byte character. Null for single-byte pages.
    const std::array<bool, 256>* leadBytes() const { return multiByte_ ? &lead_ : nullptr; }

    // Appends the decoded bytes to out. An incomplete multi-byte sequence at the end is dropped;
    // every call starts afresh.
    void decode(const char* bytes, qsizetype length, QString& out);

private:
    int number_;
    bool multiByte_ = false;
    std::array<char16_t, 256> table_{};
    std::array<bool, 256> lead_{};
    std::unique_ptr<QStringDecoder> decoder_;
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
    std::vector<Entry> pages_;
};

// The code page number the reader uses for fonts of the symbol character set: bytes are mapped
// to the Unicode characters the Symbol font draws for them.
inline constexpr int SymbolCodePage = 42;

// Windows-1252 as the writer needs it: the byte for a character, or 0 when it has none.
unsigned char cp1252ByteFor(char16_t c);

} // namespace rtf
