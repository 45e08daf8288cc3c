#pragma once
// Reading a compound file into memory: the header, the FAT through the
// DIFAT, the directory and the mini FAT, every stream's sector list. No
// size, count or link is trusted: a damaged file gives a storage error,
// and nothing is allocated beyond what the file's own size allows.
#include "platform/storage/format/CompoundFileHeader.h"
#include "platform/storage/format/Element.h"
#include "platform/storage/interfaces/ILockBytes.h"

#include <memory>
#include <vector>

namespace cfb {

struct LoadedFile {
    CompoundFileHeader header;
    std::unique_ptr<Element> root;
    // The sectors of the FAT, the DIFAT, the mini FAT and the directory.
    std::vector<uint32_t> structureSectors;
    // Sectors after the header, a partial last one included.
    uint32_t fileSectors = 0;
};

// STG_E_FILEALREADYEXISTS when the bytes are not a compound file,
// STG_E_INVALIDHEADER for a header of an unknown layout,
// STG_E_DOCFILECORRUPT for damage; a failing read passes its result on.
[[nodiscard]] HRESULT LoadCompoundFile(ILockBytes& bytes, LoadedFile& file);

} // namespace cfb
