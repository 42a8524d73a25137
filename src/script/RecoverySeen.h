#pragma once

#include "script/RecoveryStore.h"

namespace script::recovery {

// Which recovery copies the operator has already been told of, remembered from run to run, so
// that the start-up line speaks of a copy once and not at every start. A copy written again since
// it was seen counts as new: it holds changes the operator has not heard of.

// The copies among `copies` the operator has not been told of, in the order given.
QList<RecoveryStore::Copy> unseenCopies(const QList<RecoveryStore::Copy>& copies);

// The operator has now been told of `copies` as they stand; copies not among them are forgotten.
void markSeen(const QList<RecoveryStore::Copy>& copies);

} // namespace script::recovery
