// OSC 1.0 packets as a show controller sends them: every field a multiple of four bytes, numbers
// big-endian, strings NUL-terminated and padded.
#include "osc/OscPacket.h"

#include <QStringDecoder>
#include <QtEndian>
#include <cstring>

namespace osc {

namespace {

// A cursor over the packet that never reads past its end.
class Reader {
public:
    // Borrows the bytes without owning them, so the packet must outlive the reader. Copying a
    // Reader gives a second, independent cursor over the same bytes, which parseElement() relies
    // on to look ahead.
    Reader(const char* data, qsizetype size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos == m_size; }
    qsizetype left() const { return m_size - m_pos; }

    // A padded, NUL-terminated string; its bytes without the NUL.
    std::optional<QByteArray> string()
    {
        // The search stops at the end of the block, so a string without its NUL is refused instead
        // of running on into whatever follows.
        const void* nul = std::memchr(m_data + m_pos, 0, std::size_t(left()));
        if (!nul)
            return std::nullopt;
        const qsizetype length = static_cast<const char*>(nul) - (m_data + m_pos);
        // Rounds up to a multiple of four with room for at least one NUL: length 3 takes 4 bytes,
        // length 4 takes 8, and the empty string takes 4.
        const qsizetype padded = (length + 4) & ~qsizetype(3);
        if (padded > left())
            return std::nullopt;
        // The padding is NUL as well.
        for (qsizetype i = length; i < padded; ++i)
            if (m_data[m_pos + i] != 0)
                return std::nullopt;
        QByteArray bytes(m_data + m_pos, length);
        m_pos += padded;
        return bytes;
    }

    template <typename T> std::optional<T> number()
    {
        // Too few bytes left fails before the cursor moves.
        if (left() < qsizetype(sizeof(T)))
            return std::nullopt;
        const T value = qFromBigEndian<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return value;
    }

    std::optional<Reader> block(qsizetype size)
    {
        // The size comes from the packet itself, so it is checked before it becomes a pointer
        // range. The multiple of four keeps the inner block and whatever follows it aligned to the
        // fields.
        if (size < 0 || size > left() || size % 4 != 0)
            return std::nullopt;
        Reader inner(m_data + m_pos, size);
        m_pos += size;
        return inner;
    }

private:
    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

bool printableAddress(const QByteArray& address)
{
    if (address.isEmpty() || address.at(0) != '/')
        return false;
    // Bytes from 0x80 up fail whether char is signed (negative, so below 0x21) or unsigned (above
    // 0x7e). A space, 0x20, is refused too.
    for (const char c : address)
        if (c < 0x21 || c > 0x7e)
            return false;
    return true;
}

std::optional<QString> utf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error; otherwise the
    // decoder would hold it back, waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The call returns a lazy proxy, and assigning it to a QString is what runs the decoding. With
    // auto here, hasError() would be asked before anything was decoded.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Takes the reader by value and must use up its whole block: address, type tags, then one value
// per tag in tag order.
std::optional<Message> parseMessage(Reader reader)
{
    const std::optional<QByteArray> address = reader.string();
    if (!address || !printableAddress(*address))
        return std::nullopt;
    Message message;
    message.address = QString::fromLatin1(*address);
    // Some old senders leave out the type tag of a message without arguments.
    if (reader.atEnd())
        return message;
    const std::optional<QByteArray> tags = reader.string();
    if (!tags || tags->isEmpty() || tags->at(0) != ',')
        return std::nullopt;
    // Skips the leading comma; a tag string of "," alone gives a message without arguments.
    for (const char tag : tags->mid(1)) {
        switch (tag) {
        case 'i': {
            const auto v = reader.number<std::int32_t>();
            if (!v)
                return std::nullopt;
            message.arguments.emplace_back(*v);
            break;
        }
        case 'f': {
            const auto bits = reader.number<std::uint32_t>();
            if (!bits)
                return std::nullopt;
            // The byte order is put right on the integer and the bits are then copied over, so a
            // float never holds the swapped pattern. The double below goes the same way.
            float v;
            std::memcpy(&v, &*bits, sizeof v);
            message.arguments.emplace_back(v);
            break;
        }
        case 'h': {
            const auto v = reader.number<std::int64_t>();
            if (!v)
                return std::nullopt;
            message.arguments.emplace_back(*v);
            break;
        }
        case 'd': {
            const auto bits = reader.number<std::uint64_t>();
            if (!bits)
                return std::nullopt;
            double v;
            std::memcpy(&v, &*bits, sizeof v);
            message.arguments.emplace_back(v);
            break;
        }
        case 's': {
            const std::optional<QByteArray> bytes = reader.string();
            if (!bytes)
                return std::nullopt;
            const std::optional<QString> text = utf8(*bytes);
            if (!text)
                return std::nullopt;
            message.arguments.emplace_back(*text);
            break;
        }
        // The value lies in the tag itself, so the cursor stays where it is for the next argument.
        case 'T':
            message.arguments.emplace_back(true);
            break;
        case 'F':
            message.arguments.emplace_back(false);
            break;
        case 'N':
            message.arguments.emplace_back(Nil{});
            break;
        // The length of an unknown type is not known either, so the arguments after it could not
        // be found; the whole message is refused.
        default:
            return std::nullopt;
        }
    }
    // Bytes left over mean that the tags and the data disagree.
    if (!reader.atEnd())
        return std::nullopt;
    return message;
}

// Declared ahead because bundles and elements call each other.
bool parseElement(Reader reader, int depth, std::vector<Message>& out);

bool parseBundle(Reader reader, int depth, std::vector<Message>& out)
{
    // The packet's outermost element is read at depth 0 and its bundle at depth 1, so with a limit
    // of 4 a fifth level fails. This also bounds the recursion.
    if (depth > maxBundleDepth)
        return false;
    // Read only to step over its eight bytes. A bundle that ends right after it is valid and adds
    // no messages.
    if (!reader.number<std::uint64_t>()) // the time tag
        return false;
    while (!reader.atEnd()) {
        const auto size = reader.number<std::int32_t>();
        // A zero size is refused here because block() would accept it; the upper bound and the
        // multiple of four are left to block().
        if (!size || *size <= 0)
            return false;
        const std::optional<Reader> element = reader.block(*size);
        if (!element || !parseElement(*element, depth, out))
            return false;
    }
    return true;
}

bool parseElement(Reader reader, int depth, std::vector<Message>& out)
{
    // Looks at the first string on a copy. A bundle carries on from the copy, already past
    // "#bundle", while a message is parsed from the untouched reader, since its first string is
    // the address.
    Reader peek = reader;
    if (const auto first = peek.string(); first && *first == QByteArray("#bundle"))
        return parseBundle(peek, depth + 1, out);
    const std::optional<Message> message = parseMessage(reader);
    // The count runs over the whole packet, through all nested bundles: the 65th message fails the
    // packet and does not merely get left out.
    if (!message || out.size() >= maxMessagesPerPacket)
        return false;
    out.push_back(*message);
    return true;
}

// Expects out to start at a multiple of four, since the padding is measured on the whole buffer.
// The NUL comes first and unconditionally, so "abcd" grows to eight bytes.
void appendString(QByteArray& out, const QByteArray& bytes)
{
    out += bytes;
    out += '\0';
    while (out.size() % 4 != 0)
        out += '\0';
}

template <typename T> void appendNumber(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace

// All or nothing: messages gathered before a failure are thrown away with the vector. An empty
// bundle succeeds with an empty vector, which differs from nullopt.
std::optional<std::vector<Message>> parsePacket(const QByteArray& packet)
{
    if (packet.isEmpty() || packet.size() > maxPacketBytes || packet.size() % 4 != 0)
        return std::nullopt;
    std::vector<Message> messages;
    if (!parseElement(Reader(packet.constData(), packet.size()), 0, messages))
        return std::nullopt;
    return messages;
}

// Builds the layout parseMessage() reads. Address "/a" with the int 1 gives "/a" and two NULs,
// ",i" and two NULs, then 00 00 00 01: twelve bytes.
QByteArray encodeMessage(const Message& message)
{
    QByteArray out;
    appendString(out, message.address.toLatin1());
    QByteArray tags(",");
    // Values gather apart from the tags because the complete tag string has to come before the
    // first of them. Booleans and Nil add a tag and nothing here.
    QByteArray data;
    for (const Argument& argument : message.arguments) {
        if (const auto* i = std::get_if<std::int32_t>(&argument)) {
            tags += 'i';
            appendNumber(data, *i);
        } else if (const auto* f = std::get_if<float>(&argument)) {
            tags += 'f';
            std::uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            appendNumber(data, bits);
        } else if (const auto* s = std::get_if<QString>(&argument)) {
            tags += 's';
            appendString(data, s->toUtf8());
        } else if (const auto* b = std::get_if<bool>(&argument)) {
            tags += *b ? 'T' : 'F';
        } else if (std::holds_alternative<Nil>(argument)) {
            tags += 'N';
        } else if (const auto* h = std::get_if<std::int64_t>(&argument)) {
            tags += 'h';
            appendNumber(data, *h);
        } else if (const auto* d = std::get_if<double>(&argument)) {
            tags += 'd';
            std::uint64_t bits;
            std::memcpy(&bits, d, sizeof bits);
            appendNumber(data, bits);
        }
    }
    appendString(out, tags);
    return out + data;
}

} // namespace osc
