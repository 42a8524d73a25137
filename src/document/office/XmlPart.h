#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <memory>

namespace office {

class ZipPackage;

// A part of a package read as XML, with the limits hostile XML needs: no document type
// declaration (and with it no entity of its own, so nothing expands), no tag longer than
// MaxXmlTagBytes, no nesting deeper than MaxXmlDepth. Damage and each refusal throw Unreadable
// naming the part.
class XmlPart {
public:
    XmlPart(const QByteArray& bytes, QString name);
    // The part `name` of a package, at most `limit` bytes, read while it is unpacked: the package
    // is the part's alone until the XmlPart is gone.
    XmlPart(ZipPackage& package, QString name, qint64 limit);
    ~XmlPart();
    XmlPart(const XmlPart&) = delete;
    XmlPart& operator=(const XmlPart&) = delete;

    // Moves to the next start element, end element or text; false at the end of the part.
    bool next();
    bool isStart() const { return m_token == QXmlStreamReader::StartElement; }
    bool isEnd() const { return m_token == QXmlStreamReader::EndElement; }
    bool isText() const { return m_token == QXmlStreamReader::Characters; }

    // The element's name without its namespace prefix.
    QStringView name() const { return m_xml.name(); }
    QStringView text() const { return m_xml.text(); }
    // The value of the current start element's attribute of this local name, in any namespace;
    // empty when it has none.
    QStringView attribute(QStringView localName) const;
    bool hasAttribute(QStringView localName) const;
    // How many elements are open, the current start element included.
    int depth() const { return m_depth; }

    // Skips what the current start element holds: afterwards the reader stands on its end.
    void skipElement();

    const QString& partName() const { return m_name; }

private:
    [[noreturn]] void fail(const QString& what) const;
    static const QByteArray& checked(const QByteArray& bytes, const QString& name);
    class Unpacker;

    QString m_name;
    // Given the whole part at once, the reader knows where it ends (fed by addData, it would take
    // the end for a part still arriving).
    QXmlStreamReader m_xml;
    QXmlStreamReader::TokenType m_token = QXmlStreamReader::NoToken;
    QXmlStreamAttributes m_attributes; // the current start element's, taken once
    bool m_sawRoot = false;
    std::unique_ptr<Unpacker> m_unpacker; // last: it stops and ends before the reader goes
    int m_depth = 0;
};

} // namespace office
