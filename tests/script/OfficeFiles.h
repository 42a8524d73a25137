#pragma once

// Word-processor files made in a test: zip packages built with libzip, and the hostile ones an
// Open must refuse (bombs, lies about sizes, damaged archives, XML meant to exhaust a reader).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace officefiles {

struct Entry {
    QString name;
    QByteArray bytes;
    bool compressed = true;
};

// A zip archive of these entries, in this order.
QByteArray zipOf(const QList<Entry>& entries);

// A DOCX package whose word/document.xml is `document` (and a small styles part beside it).
QByteArray docxWith(const QByteArray& document);
// An ODT package whose content.xml is `content`.
QByteArray odtWith(const QByteArray& content);

// The document.xml of a DOCX with these paragraphs, each one run of plain text.
QByteArray documentXml(const QStringList& paragraphs);

// `archive` with the unpacked size of every entry named `name` stated as `size`, in its local
// header and in the central directory alike: a package that lies about what it unpacks to.
QByteArray withStatedSize(QByteArray archive, const QByteArray& name, quint32 size);

} // namespace officefiles
