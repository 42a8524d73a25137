#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

struct zip;

namespace office {

// A zip package (DOCX, ODT) held in memory, read through libzip. Every part is read within a
// bound: its unpacked size as the package states it is checked before anything is unpacked, and
// what really comes out is counted while it is unpacked, so that a package that lies about its
// sizes is stopped as soon as it goes past them. The parts read from one package share a bound
// of their own (MaxUnpackedBytes). Failures throw Unreadable.
class ZipPackage {
public:
    // Whether `bytes` start as a zip archive does.
    static bool looksLikeZip(QByteArrayView bytes);

    explicit ZipPackage(const QByteArray& bytes);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool contains(const QString& name) const;

    // Unpacks the part `name` slice by slice into `sink`, at most `limit` bytes.
    void stream(const QString& name, qint64 limit, const std::function<void(QByteArrayView)>& sink);
    // The part whole.
    QByteArray read(const QString& name, qint64 limit);

private:
    QByteArray m_bytes; // libzip reads from these; they live as long as the archive
    zip* m_archive = nullptr;
    qint64 m_unpacked = 0;
};

} // namespace office
