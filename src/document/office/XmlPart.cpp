#include "XmlPart.h"

#include "Limits.h"
#include "Unreadable.h"

namespace office {

namespace {

// Looks for a tag longer than the bound before the parser buffers it: an attribute of many
// megabytes, packed into a few kilobytes of zip, would otherwise cost memory in proportion to
// the unpacked text. Comments, processing instructions and CDATA sections may hold anything.
bool hasOverlongTag(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* open = static_cast<const char*>(memchr(p, '<', size_t(end - p)));
        if (!open)
            return false;
        const QByteArrayView rest(open, end - open);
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
                return false; // the parser reports the part cut short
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
                return true;
        }
        p = q + 1;
    }
    return false;
}

} // namespace

const QByteArray& XmlPart::checked(const QByteArray& bytes, const QString& name)
{
    if (hasOverlongTag(bytes))
        damaged(QStringLiteral("%1 has a tag longer than %2 KB").arg(name).arg(MaxXmlTagBytes / 1024));
    return bytes;
}

XmlPart::XmlPart(const QByteArray& bytes, QString name) : m_name(std::move(name)), m_xml(checked(bytes, m_name)) {}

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
