#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace script {

// Replaces the file at path by bytes without ever leaving it half written: the bytes go to a
// temporary file beside it, which takes the file's place only once it is complete. On failure the
// file that was there is untouched and an AppError says why ("Cannot save /x.rtf: Is a directory.").
// Where the folder lets no temporary file be made but the file itself may be changed, the file is
// emptied and rewritten in place, the one case in which a failure part-way can leave it short.
void writeFileReplacing(const QString& path, const QByteArray& bytes);

// Test seam: every write stops after half of its bytes and fails with this reason, as a full disk
// would. An empty reason lets writes through again.
void setWriteFailureForTesting(const QString& reason);

// Test seam: runs while the file is open for writing, before its bytes go in. An empty function
// ends it.
void setWriteObserverForTesting(std::function<void()> observer);

} // namespace script
