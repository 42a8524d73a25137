#pragma once

#include <QByteArray>
#include <QString>

namespace script {

// Replaces the file at path by bytes without ever leaving it half written: the bytes go to a
// temporary file beside it, which takes the file's place only once it is complete. On failure the
// file that was there is untouched and an AppError says why ("Cannot save /x.rtf: Is a directory.").
void writeFileReplacing(const QString& path, const QByteArray& bytes);

// Test seam: every write stops after half of its bytes and fails with this reason, as a full disk
// would. An empty reason lets writes through again.
void setWriteFailureForTesting(const QString& reason);

} // namespace script
