#include "OfficeFiles.h"

#include <QtEndian>
#include <zip.h>

namespace officefiles {

QByteArray zipOf(const QList<Entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("libzip cannot make an archive: %s", zip_error_strerror(&error));
    for (const Entry& e : entries) {
        // libzip reads the entry's bytes when the archive is closed; they live in `entries`.
        zip_source_t* data = zip_source_buffer(archive, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, e.name.toUtf8().constData(), data, ZIP_FL_OVERWRITE);
        if (index < 0)
            qFatal("libzip cannot add %s", qPrintable(e.name));
        zip_set_file_compression(archive, zip_uint64_t(index), e.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
    }
    if (zip_close(archive) != 0)
        qFatal("libzip cannot write the archive");
    QByteArray bytes;
    zip_source_open(buffer);
    char slice[65536];
    zip_int64_t got;
    while ((got = zip_source_read(buffer, slice, sizeof slice)) > 0)
        bytes.append(slice, qsizetype(got));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

QByteArray documentXml(const QStringList& paragraphs)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    for (const QString& p : paragraphs)
        xml += "<w:p><w:r><w:t xml:space=\"preserve\">" + p.toHtmlEscaped().toUtf8() + "</w:t></w:r></w:p>";
    return xml + "</w:body></w:document>";
}

QByteArray docxWith(const QByteArray& document)
{
    const QByteArray styles = "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                              "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"28\"/></w:rPr></w:rPrDefault></w:docDefaults>"
                              "</w:styles>";
    return zipOf({{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                  {QStringLiteral("word/document.xml"), document},
                  {QStringLiteral("word/styles.xml"), styles}});
}

QByteArray odtWith(const QByteArray& content)
{
    return zipOf({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", false},
                  {QStringLiteral("content.xml"), content}});
}

QByteArray withStatedSize(QByteArray archive, const QByteArray& name, quint32 size)
{
    // Local headers: "PK\3\4", size at 22, name length at 26, the name at 30. Central directory
    // headers: "PK\1\2", size at 24, name length at 28, the name at 46.
    for (const auto& [signature, sizeAt, nameLengthAt, nameAt] :
         {std::tuple<QByteArray, int, int, int>{QByteArray("PK\x03\x04"), 22, 26, 30}, {QByteArray("PK\x01\x02"), 24, 28, 46}}) {
        for (qsizetype at = archive.indexOf(signature); at >= 0; at = archive.indexOf(signature, at + 4)) {
            const quint16 length = qFromLittleEndian<quint16>(archive.constData() + at + nameLengthAt);
            if (archive.mid(at + nameAt, length) == name)
                qToLittleEndian<quint32>(size, archive.data() + at + sizeAt);
        }
    }
    return archive;
}

} // namespace officefiles
