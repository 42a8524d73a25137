/*
 * Splits a buffer of RTF bytes into braces, control words, symbols, hex bytes and runs of plain
 * text. next() reads the simple cases itself and hands a backslash to readControl(), which
 * skipGroup() uses too. They share one position, pos_, which only moves forward, so after
 * skipGroup() or skipBytes() the caller simply goes on with next().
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
    // These must be the bytes next() handles in its switch: an extra one here would give an empty
    // text run that never moves pos_.
    s['\\'] = s['{'] = s['}'] = s['\r'] = s['\n'] = true;
    return s;
}
constexpr std::array<bool, 256> stops = makeStops();

} // namespace

Tokenizer::Tokenizer(const char* data, qsizetype size, qsizetype start) : data_(data), size_(size), pos_(start) {}

Token Tokenizer::next()
{
    for (;;) {
        Token t;
        if (pos_ >= size_) {
            t.offset = size_;
            return t;
        }
        t.offset = pos_;
        const char c = data_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            t.kind = TokenKind::GroupOpen;
            return t;
        case '}':
            ++pos_;
            t.kind = TokenKind::GroupClose;
            return t;
        case '\r':
        case '\n':
            ++pos_;
            continue;
        case '\\': {
            t = readControl(pos_);
            if (t.kind == TokenKind::End && pos_ < size_)
                continue; // a broken \' escape: nothing to report, go on after it
            return t;
        }
        default:
            break;
        }
        const qsizetype start = pos_;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data_);
        // A byte marked in lead_ takes the next one with it, so a second byte equal to a backslash
        // or brace stays in the text. At the last byte the step is 1, which keeps pos_ within
        // size_.
        if (lead_) {
            while (pos_ < size_) {
                const unsigned char b = bytes[pos_];
                if (stops[b])
                    break;
                pos_ += ((*lead_)[b] && pos_ + 1 < size_) ? 2 : 1;
            }
        } else {
            while (pos_ < size_ && !stops[bytes[pos_]])
                ++pos_;
        }
        t.kind = TokenKind::Text;
        t.text = std::string_view(data_ + start, static_cast<size_t>(pos_ - start));
        return t;
    }
}

Token Tokenizer::readControl(qsizetype start)
{
    Token t;
    t.offset = start;
    pos_ = start + 1;
    if (pos_ >= size_)
        return t; // a lone backslash at the very end
    const char c = data_[pos_];
    if (isLetter(c)) {
        const qsizetype nameStart = pos_;
        while (pos_ < size_ && isLetter(data_[pos_]))
            ++pos_;
        t.kind = TokenKind::Word;
        t.text = std::string_view(data_ + nameStart, static_cast<size_t>(pos_ - nameStart));
        bool negative = false;
        // A minus counts only before a digit: \li-720 gives -720, but \b-x is the word b and then
        // the text "-x".
        if (pos_ + 1 < size_ && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < size_ && isDigit(data_[pos_])) {
            qint64 value = 0;
            while (pos_ < size_ && isDigit(data_[pos_])) {
                // Digits past the limit are still consumed, or they would turn up as text.
                if (value < ParameterLimit)
                    value = value * 10 + (data_[pos_] - '0');
                ++pos_;
            }
            if (value > ParameterLimit)
                value = ParameterLimit;
            t.hasParameter = true;
            t.parameter = static_cast<int>(negative ? -value : value);
        }
        if (pos_ < size_ && data_[pos_] == ' ')
            ++pos_;
        return t;
    }
    ++pos_;
    if (c == '\'') {
        const int hi = pos_ < size_ ? hexValue(data_[pos_]) : -1;
        const int lo = hi >= 0 && pos_ + 1 < size_ ? hexValue(data_[pos_ + 1]) : -1;
        if (hi < 0 || lo < 0) {
            // \'4g drops the 4 and reads on at g. After a bad first digit nothing more is dropped,
            // so a brace there still counts.
            if (hi >= 0)
                ++pos_;
            return t; // not a byte: the escape and any half of it are dropped
        }
        pos_ += 2;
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
    // Only the first overrun is kept. With size_ 100 and pos_ 90, a count of 50 sets binPastEnd_
    // to 90 and pos_ to 100.
    if (count > size_ - pos_ && binPastEnd_ < 0)
        binPastEnd_ = pos_;
    pos_ = count >= size_ - pos_ ? size_ : pos_ + count;
}

void Tokenizer::skipGroup()
{
    // Starts at 1 because the caller has already read the opening brace.
    int depth = 1;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data_);
    while (pos_ < size_) {
        const unsigned char b = bytes[pos_];
        if (b == '{') {
            ++depth;
            ++pos_;
        } else if (b == '}') {
            ++pos_;
            if (--depth == 0)
                return;
        } else if (b == '\\') {
            if (pos_ + 1 < size_ && isLetter(data_[pos_ + 1])) {
                Token w = readControl(pos_);
                // Binary data may contain brace bytes, which must not change the depth.
                if (w.text == "bin" && w.hasParameter)
                    skipBytes(w.parameter);
            } else {
                pos_ += 2; // an escaped character, brace or backslash
            }
        } else if (lead_ && (*lead_)[b]) {
            pos_ += 2;
        } else {
            ++pos_;
        }
    }
    // The two-byte steps above can pass the end by one.
    if (pos_ > size_)
        pos_ = size_;
}

} // namespace rtf
