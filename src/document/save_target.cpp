#include "document/save_target.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

namespace qm {

QString describeSaveTarget(const SaveTarget &target)
{
    int id = sid::SaveTargetIsUnknown;
    switch (target.kind) {
    case SaveTargetKind::Missing:
    case SaveTargetKind::Regular: id = sid::SaveTargetIsFile; break;
    case SaveTargetKind::Directory: id = sid::SaveTargetIsFolder; break;
    case SaveTargetKind::DanglingLink: return str(sid::SaveTargetIsDanglingLink);
    case SaveTargetKind::LinkLoop: return str(sid::SaveTargetIsLinkLoop);
    case SaveTargetKind::Fifo: id = sid::SaveTargetIsFifo; break;
    case SaveTargetKind::CharacterDevice: id = sid::SaveTargetIsCharacterDevice; break;
    case SaveTargetKind::BlockDevice: id = sid::SaveTargetIsBlockDevice; break;
    case SaveTargetKind::Socket: id = sid::SaveTargetIsSocket; break;
    case SaveTargetKind::Unreadable: id = sid::SaveTargetIsUnknown; break;
    }
    return target.throughLink ? str(sid::SaveTargetIsLinkTo).arg(str(id)) : str(id);
}

} // namespace qm
