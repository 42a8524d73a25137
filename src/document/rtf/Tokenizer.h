#pragma once

#include <QtGlobal>
#include <array>
#include <string_view>

namespace rtf {

// The value of one hexadecimal digit, of either case; -1 for any other byte.
constexpr int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class TokenKind {
    GroupOpen,  // {
    GroupClose, // }
    Word,       // \name or \nameN
    Symbol,     // \ followed by one non-letter: \~ \- \_ \\ \{ \} \* and \ at a line end
    Hex,        // \'hh
    Text,       // bytes of plain text, without line ends
    End,        // no more input
};

struct Token {
    TokenKind kind = TokenKind::End;
    qsizetype offset = 0;  // byte offset of the token in the input
    std::string_view text; // Word: the name; Text: the bytes
    bool hasParameter = false;
    int parameter = 0;
    char symbol = 0;        // Symbol: the character after the backslash ('\n' for a line end)
    unsigned char byte = 0; // Hex: the value
};

// Splits RTF bytes into tokens. Works on the caller's bytes without copying them; every token
// costs time in proportion to its length and nothing more, whatever the input.
class Tokenizer {
public:
    Tokenizer(const char* data, qsizetype size, qsizetype start);

    Token next();

    // The lead bytes of the current multi-byte code page, or null: a lead byte in plain text takes
    // the next byte with it, even a brace or a backslash.
    void setLeadBytes(const std::array<bool, 256>* lead) { m_lead = lead; }

    // Skips the data of \binN; never past the end. A count past the end is noted: see binPastEnd().
    void skipBytes(qsizetype count);
    // Where the first \bin data that claimed more bytes than were left began; -1 when none did.
    qsizetype binPastEnd() const { return m_binPastEnd; }

    // Skips to the end of the group whose opening brace was the last token, consuming its closing
    // brace; \bin data and escaped braces inside are passed over correctly.
    void skipGroup();

    qsizetype position() const { return m_pos; }

    // Parameters are clamped to this magnitude however many digits they have.
    static constexpr qint64 ParameterLimit = 2147483647;

private:
    Token readControl(qsizetype start);

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos;
    const std::array<bool, 256>* m_lead = nullptr;
    qsizetype m_binPastEnd = -1;
};

} // namespace rtf
