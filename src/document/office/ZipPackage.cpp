/*
 * Opens a zip archive from bytes in memory and unpacks its parts under two limits: one the caller
 * gives for the part, and one shared by everything unpacked from the archive. The constructor
 * either leaves an open archive or throws, so the other methods use the handle without testing it.
 * Reading a part whole is streaming it into a byte array, so both routes meet the same checks and
 * add to the same running count, m_unpacked.
 */
#include "ZipPackage.h"

#include "Limits.h"
#include "Unreadable.h"

#include <algorithm>
#include <zip.h>

namespace office {

namespace {

constexpr qint64 SliceBytes = 256 * 1024;

// Rounds down to whole megabytes: 1,572,864 bytes give "1 MB", and less than 1,048,576 bytes give
// "0 MB".
QString megabytes(qint64 bytes) { return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024)); }

} // namespace

bool ZipPackage::looksLikeZip(QByteArrayView bytes)
{
    // A local file header first; an archive with no files at all is only its end record.
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

ZipPackage::ZipPackage(const QByteArray& bytes) : m_bytes(bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (!source) {
        // The message is copied first, because zip_error_fini releases the text the error may own.
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        damaged(why);
    }
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_archive) {
        // The source passes to the archive only when opening succeeds. After a failure it is still
        // ours to free, while later zip_discard releases both.
        zip_source_free(source);
        const QString why = QString::fromUtf8(zip_error_strerror(&error)).toLower();
        zip_error_fini(&error);
        damaged(QStringLiteral("its zip archive cannot be read: %1").arg(why));
    }
    zip_error_fini(&error);
}

ZipPackage::~ZipPackage()
{
    if (m_archive)
        zip_discard(m_archive);
}

bool ZipPackage::contains(const QString& name) const
{
    return zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

void ZipPackage::stream(const QString& name, qint64 limit, const std::function<void(QByteArrayView)>& sink)
{
    const zip_int64_t index = zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        damaged(QStringLiteral("%1 is missing").arg(name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip fills in what it knows and flags it in valid, so a size without its flag means
    // nothing.
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        damaged(QStringLiteral("the size of %1 cannot be read").arg(name));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        damaged(QStringLiteral("%1 is encrypted").arg(name));
    // With a limit of 50 MB and 20 MB left of the shared bound, the part may take 20 MB.
    const qint64 room = std::min(limit, MaxUnpackedBytes - m_unpacked);
    // Checked before unpacking: the size the archive states ...
    if (stat.size > zip_uint64_t(room))
        tooLarge(QStringLiteral("%1 unpacks to more than %2").arg(name, megabytes(room)));
    const qint64 stated = qint64(stat.size);

    zip_file_t* file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file)
        damaged(QStringLiteral("%1 cannot be unpacked: %2").arg(name, QString::fromUtf8(zip_strerror(m_archive)).toLower()));
    // Closes the part on each way out, including when damaged or the sink throws.
    struct Closer {
        zip_file_t* f;
        ~Closer() { zip_fclose(f); }
    } closer{file};

    // ... and while unpacking, the bytes that really come out: one byte more than stated is asked
    // for, so that an archive that understates a part is caught at once.
    QByteArray slice(SliceBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file, slice.data(), zip_uint64_t(slice.size()));
        if (got < 0)
            damaged(QStringLiteral("%1 cannot be unpacked: %2").arg(name, QString::fromUtf8(zip_file_strerror(file)).toLower()));
        if (got == 0)
            break;
        total += got;
        // Tested before the slice is handed on, so the sink never receives bytes beyond the stated
        // size.
        if (total > stated)
            damaged(QStringLiteral("%1 unpacks to more than the archive says").arg(name));
        m_unpacked += got;
        sink(QByteArrayView(slice.constData(), qsizetype(got)));
    }
    // More than stated was stopped in the loop, so a difference here means that too few bytes came
    // out.
    if (total != stated)
        damaged(QStringLiteral("%1 is cut short").arg(name));
}

QByteArray ZipPackage::read(const QString& name, qint64 limit)
{
    QByteArray whole;
    // A part that is not found only skips the reservation; stream looks it up again and reports
    // the failure.
    const zip_int64_t index = zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Room for what the part says it holds, as far as the bound allows: one allocation, not many.
    if (index >= 0 && zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        whole.reserve(qsizetype(std::min<zip_uint64_t>(stat.size, zip_uint64_t(std::min(limit, MaxUnpackedBytes - m_unpacked)))));
    stream(name, limit, [&whole](QByteArrayView slice) { whole.append(slice); });
    return whole;
}

} // namespace office
