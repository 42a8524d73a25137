#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace script {

// Replaces the file at path by bytes without ever leaving it half written: the bytes go to a
// temporary file beside it, which takes the file's place only once every byte is written, flushed
// and synced. On failure the file that was there is untouched and an AppError gives the system's
// reason ("Cannot save /x.rtf: No space left on device."). Only a regular file is replaced: a
// folder, device, FIFO or socket at the name (or at the end of a link) is refused and left alone;
// a link to a regular file has the file it names replaced, and stays a link.
// Where the folder lets no temporary file be made but the file itself may be changed, the file is
// rewritten in place, the one case in which a failure part-way can leave it damaged.
void writeFileReplacing(const QString& path, const QByteArray& bytes);

// Test seam: the step of a write where a failure can surface. Writes go out in blocks; the last
// block leaves at the flush, then the file is synced to the disk.
enum class WriteStep { Write, Flush, Sync };
// Makes `step` of every write fail with the system error `error` (ENOSPC, EIO ...) once it has
// really run, as a full or failing disk would; 0 lets writes through again.
void setWriteFailureForTesting(WriteStep step, int error);

// Test seam: runs while the file is open for writing, before its bytes go in. An empty function
// ends it.
void setWriteObserverForTesting(std::function<void()> observer);

} // namespace script
