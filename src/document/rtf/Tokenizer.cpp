/*
 * Cuts RTF bytes into tokens with one position, m_pos, that moves forward through the input and is
 * shared by next(), readControl() and the two skip methods. Token text points into the caller's
 * bytes, which must outlive it. next() does not pass over \bin data itself: the caller must call
 * skipBytes() before asking for another token. The lead byte table steers both text runs and
 * skipGroup().
 */
#include "Tokenizer.h"

namespace rtf {
namespace {

inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes that end a run of plain text.
constexpr std::array<bool, 256> makeStops()
{
    std::array<bool, 256> s{};
    s['\\'] = s['{'] = s['}'] = s['\r'] = s['\n'] = true;
    return s;
}
constexpr std::array<bool, 256> stops = makeStops();

} // namespace

Tokenizer::Tokenizer(const char* data, qsizetype size, qsizetype start) : m_data(data), m_size(size), m_pos(start) {}

Token Tokenizer::next()
{
    for (;;) {
        Token t;
        if (m_pos >= m_size) {
            t.offset = m_size;
            return t;
        }
        t.offset = m_pos;
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            t.kind = TokenKind::GroupOpen;
            return t;
        case '}':
            ++m_pos;
            t.kind = TokenKind::GroupClose;
            return t;
        case '\r':
        case '\n':
            ++m_pos;
            continue;
        case '\\': {
            t = readControl(m_pos);
            // readControl() leaves the kind at End both for a broken escape and for a lone final
            // backslash; only the position tells whether input remains.
            if (t.kind == TokenKind::End && m_pos < m_size)
                continue; // a broken \' escape: nothing to report, go on after it
            return t;
        }
        default:
            break;
        }
        const qsizetype start = m_pos;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_data);
        if (m_lead) {
            while (m_pos < m_size) {
                const unsigned char b = bytes[m_pos];
                if (stops[b])
                    break;
                // A lead byte that is the last byte of the input counts alone, so the text never
                // reaches past the end.
                m_pos += ((*m_lead)[b] && m_pos + 1 < m_size) ? 2 : 1;
            }
        } else {
            while (m_pos < m_size && !stops[bytes[m_pos]])
                ++m_pos;
        }
        t.kind = TokenKind::Text;
        t.text = std::string_view(m_data + start, static_cast<size_t>(m_pos - start));
        return t;
    }
}

Token Tokenizer::readControl(qsizetype start)
{
    Token t;
    t.offset = start;
    m_pos = start + 1;
    if (m_pos >= m_size)
        return t; // a lone backslash at the very end
    const char c = m_data[m_pos];
    if (isLetter(c)) {
        const qsizetype nameStart = m_pos;
        while (m_pos < m_size && isLetter(m_data[m_pos]))
            ++m_pos;
        t.kind = TokenKind::Word;
        t.text = std::string_view(m_data + nameStart, static_cast<size_t>(m_pos - nameStart));
        bool negative = false;
        // A minus sign belongs to the word only when a digit follows: \li-720 gives -720, but \b-x
        // gives the word b and leaves "-x" as text.
        if (m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        if (m_pos < m_size && isDigit(m_data[m_pos])) {
            qint64 value = 0;
            while (m_pos < m_size && isDigit(m_data[m_pos])) {
                // Growth stops at the limit, so the product stays below 22 thousand million and
                // fits 64 bits. Further digits are still consumed, or they would turn into text.
                if (value < ParameterLimit)
                    value = value * 10 + (m_data[m_pos] - '0');
                ++m_pos;
            }
            if (value > ParameterLimit)
                value = ParameterLimit;
            t.hasParameter = true;
            t.parameter = static_cast<int>(negative ? -value : value);
        }
        // Just one space ends the word and is dropped; a second one is text.
        if (m_pos < m_size && m_data[m_pos] == ' ')
            ++m_pos;
        return t;
    }
    ++m_pos;
    if (c == '\'') {
        const int hi = m_pos < m_size ? hexValue(m_data[m_pos]) : -1;
        const int lo = hi >= 0 && m_pos + 1 < m_size ? hexValue(m_data[m_pos + 1]) : -1;
        if (hi < 0 || lo < 0) {
            // In \'4x the 4 goes with the escape, while x is read as text.
            if (hi >= 0)
                ++m_pos;
            return t; // not a byte: the escape and any half of it are dropped
        }
        m_pos += 2;
        t.kind = TokenKind::Hex;
        t.byte = static_cast<unsigned char>(hi * 16 + lo);
        return t;
    }
    t.kind = TokenKind::Symbol;
    t.symbol = (c == '\r' || c == '\n') ? '\n' : c;
    return t;
}

void Tokenizer::skipBytes(qsizetype count)
{
    if (count <= 0)
        return;
    // Comparing with what is left avoids adding a huge count to the position. Only the first
    // overrun is recorded.
    if (count > m_size - m_pos && m_binPastEnd < 0)
        m_binPastEnd = m_pos;
    m_pos = count >= m_size - m_pos ? m_size : m_pos + count;
}

void Tokenizer::skipGroup()
{
    int depth = 1;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_data);
    while (m_pos < m_size) {
        const unsigned char b = bytes[m_pos];
        if (b == '{') {
            ++depth;
            ++m_pos;
        } else if (b == '}') {
            ++m_pos;
            if (--depth == 0)
                return;
        } else if (b == '\\') {
            // Reading the whole word also consumes the space before \bin data, so the count starts
            // at the first data byte and braces in the data don't change the depth.
            if (m_pos + 1 < m_size && isLetter(m_data[m_pos + 1])) {
                Token w = readControl(m_pos);
                if (w.text == "bin" && w.hasParameter)
                    skipBytes(w.parameter);
            } else {
                m_pos += 2; // an escaped character, brace or backslash
            }
        } else if (m_lead && (*m_lead)[b]) {
            m_pos += 2;
        } else {
            ++m_pos;
        }
    }
    // The two-byte steps above can overshoot by one when the input ends in a backslash or a lead
    // byte.
    if (m_pos > m_size)
        m_pos = m_size;
}

} // namespace rtf
