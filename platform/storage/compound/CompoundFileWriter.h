#pragma once
// Writing a state into a compound file: the directory, the mini FAT, the
// FAT and the DIFAT go to sectors nobody holds, and only then the header,
// so that the file shows the old state or the new one, never a mixture.
#include "platform/storage/format/CompoundFileHeader.h"
#include "platform/storage/format/Element.h"
#include "platform/storage/format/SectorSpace.h"
#include "platform/storage/interfaces/ILockBytes.h"

#include <vector>

namespace cfb {

// Writes `state` (whose root holds the mini stream of `miniSectorCount`
// sectors) into `bytes` and updates `header`. The structures' sectors are
// allocated from `sectors` and returned in `structure`, each held once;
// on failure they are given back and the header is not written. With
// `flush` the structures reach the medium before the header does.
[[nodiscard]] HRESULT WriteCompoundFile(ILockBytes& bytes, CompoundFileHeader& header, const Element& state,
    SectorSpace& sectors, uint32_t miniSectorCount, bool flush, std::vector<uint32_t>& structure);

} // namespace cfb
