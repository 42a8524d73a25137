/*
 * Words one recorded fault for the user; the nesting phrase takes its number from GroupStack, so
 * the text follows the limit the stack enforces.
 */
#include "Faults.h"

#include "GroupState.h"

namespace rtf {

QString describe(const Fault& fault)
{
    switch (fault.kind) {
    case FaultKind::BinaryPastEnd:
        return QStringLiteral("its binary data at byte %1 claims more bytes than the file holds").arg(fault.offset);
    case FaultKind::NestedTooDeep:
        return QStringLiteral("its groups are nested more than %1 deep at byte %2").arg(GroupStack::MaxDepth).arg(fault.offset);
    case FaultKind::CutOff:
        return QStringLiteral("the file is cut off at byte %1, before the brace that closes it").arg(fault.offset);
    }
    // Reached just for a value outside the enum.
    return QString();
}

} // namespace rtf
