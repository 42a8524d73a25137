#include "XmlPart.h"

#include "Limits.h"
#include "Unreadable.h"
#include "ZipPackage.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace office {

namespace {

// Looks for a tag longer than the bound before the parser buffers it: an attribute of many
// megabytes, packed into a few kilobytes of zip, would otherwise cost memory in proportion to
// the unpacked text. Comments, processing instructions and CDATA sections may hold anything.
// Returns how many bytes from the start are known sound: all of them when `final`, else up to the
// tag (or comment, ...) still open at the end, which the next bytes complete. Throws on a tag too long.
qsizetype soundPrefix(QByteArrayView bytes, bool final, const QString& name)
{
    const char* const begin = bytes.data();
    const char* p = begin;
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* open = static_cast<const char*>(memchr(p, '<', size_t(end - p)));
        if (!open)
            return bytes.size();
        const QByteArrayView rest(open, end - open);
        if (!final && rest.size() < 9)
            return open - begin; // too short yet to tell a tag from a comment or a CDATA section
        QByteArrayView closer(">");
        if (rest.startsWith("<!--"))
            closer = "-->";
        else if (rest.startsWith("<![CDATA["))
            closer = "]]>";
        else if (rest.startsWith("<?"))
            closer = "?>";
        if (closer.size() > 1) {
            const qsizetype at = rest.indexOf(closer);
            if (at < 0)
                return final ? bytes.size() : open - begin; // cut short: the parser says so
            p = open + at + closer.size();
            continue;
        }
        // Inside a tag a ">" may stand in a quoted value.
        char quote = 0;
        const char* q = open + 1;
        for (; q < end; ++q) {
            if (quote) {
                if (*q == quote)
                    quote = 0;
            } else if (*q == '"' || *q == '\'') {
                quote = *q;
            } else if (*q == '>') {
                break;
            }
            if (q - open > MaxXmlTagBytes)
                damaged(QStringLiteral("%1 has a tag longer than %2 KB").arg(name).arg(MaxXmlTagBytes / 1024));
        }
        if (q == end)
            return final ? bytes.size() : open - begin;
        p = q + 1;
    }
    return bytes.size();
}

} // namespace

const QByteArray& XmlPart::checked(const QByteArray& bytes, const QString& name)
{
    soundPrefix(bytes, true, name);
    return bytes;
}

XmlPart::XmlPart(const QByteArray& bytes, QString name) : m_name(std::move(name)), m_xml(checked(bytes, m_name)) {}

// Unpacks a part on a thread of its own and hands it over in slices, each checked for tags too
// long before the parser sees it, while the parser reads what came before.
class XmlPart::Unpacker {
public:
    Unpacker(ZipPackage& package, const QString& part, qint64 limit)
    {
        m_thread = std::thread([this, &package, part, limit] {
            QByteArray pending; // bytes not yet known sound: the start of a tag the next slice ends
            try {
                package.stream(part, limit, [&](QByteArrayView slice) {
                    pending.append(slice);
                    const qsizetype sound = soundPrefix(pending, false, part);
                    if (sound > 0) {
                        hand(pending.left(sound));
                        pending.remove(0, sound);
                    }
                });
                soundPrefix(pending, true, part);
                if (!pending.isEmpty())
                    hand(std::move(pending));
            } catch (const Stopped&) {
            } catch (...) {
                std::lock_guard lock(m_mutex);
                m_failure = std::current_exception();
            }
            std::lock_guard lock(m_mutex);
            m_finished = true;
            m_changed.notify_all();
        });
    }
    ~Unpacker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_changed.notify_all();
        }
        m_thread.join();
    }

    // The next slice; empty at the end. Rethrows what unpacking failed with.
    QByteArray next()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_slices.empty() || m_finished; });
        if (m_slices.empty()) {
            if (m_failure)
                std::rethrow_exception(m_failure);
            return QByteArray();
        }
        QByteArray slice = std::move(m_slices.front());
        m_slices.pop_front();
        m_changed.notify_all();
        return slice;
    }

private:
    struct Stopped {};
    static constexpr size_t MaxSlicesWaiting = 32;

    void hand(QByteArray&& slice)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_slices.size() < MaxSlicesWaiting || m_stopping; });
        if (m_stopping)
            throw Stopped{};
        m_slices.push_back(std::move(slice));
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_slices;
    bool m_finished = false;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

XmlPart::XmlPart(ZipPackage& package, QString name, qint64 limit)
    : m_name(std::move(name)), m_unpacker(std::make_unique<Unpacker>(package, m_name, limit))
{}

XmlPart::~XmlPart() = default;

void XmlPart::fail(const QString& what) const
{
    damaged(QStringLiteral("%1, line %2: %3").arg(m_name).arg(m_xml.lineNumber()).arg(what));
}

bool XmlPart::next()
{
    if (m_token == QXmlStreamReader::EndDocument)
        return false;
    if (m_token == QXmlStreamReader::EndElement)
        --m_depth;
    for (;;) {
        m_token = m_xml.readNext();
        switch (m_token) {
        case QXmlStreamReader::StartElement:
            m_sawRoot = true;
            if (++m_depth > MaxXmlDepth)
                fail(QStringLiteral("the elements nest more than %1 deep").arg(MaxXmlDepth));
            m_attributes = m_xml.attributes();
            return true;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::Characters:
            return true;
        case QXmlStreamReader::DTD:
            // A document type declaration is where entities are declared; no office file has one.
            fail(QStringLiteral("it declares a document type, which a document never needs"));
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("it refers to an entity of its own"));
        case QXmlStreamReader::Invalid:
            // Unpacked as it is read: more of the part may be on its way.
            if (m_unpacker && m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                const QByteArray slice = m_unpacker->next();
                if (!slice.isEmpty()) {
                    m_xml.addData(slice);
                    continue;
                }
                // All of it read: the end of the document, when its root element has closed.
                if (m_depth == 0 && m_sawRoot) {
                    m_token = QXmlStreamReader::EndDocument;
                    return false;
                }
            }
            fail(m_xml.errorString().toLower());
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            break; // the declaration, comments, processing instructions
        }
    }
}

QStringView XmlPart::attribute(QStringView localName) const
{
    for (const QXmlStreamAttribute& a : m_attributes)
        if (a.name() == localName)
            return a.value();
    return {};
}

bool XmlPart::hasAttribute(QStringView localName) const
{
    for (const QXmlStreamAttribute& a : m_attributes)
        if (a.name() == localName)
            return true;
    return false;
}

void XmlPart::skipElement()
{
    const int depth = m_depth;
    while (next()) {
        if (isEnd() && m_depth == depth)
            return;
    }
    fail(QStringLiteral("it ends inside an element"));
}

} // namespace office
