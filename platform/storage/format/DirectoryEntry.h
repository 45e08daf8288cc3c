#pragma once
// One 128-byte entry of the directory stream.
#include "platform/base/Guid.h"
#include "platform/base/HResult.h"
#include "platform/storage/format/CompoundFileFormat.h"

#include <string>

namespace cfb {

struct DirectoryEntry {
    std::u16string name;
    uint8_t type = EntryTypeEmpty;
    uint8_t colour = ColourBlack;
    uint32_t left = NoStream;
    uint32_t right = NoStream;
    uint32_t child = NoStream;
    CLSID clsid;
    uint32_t stateBits = 0;
    uint64_t created = 0;
    uint64_t modified = 0;
    uint32_t startSector = 0;
    uint64_t size = 0;

    // Reads an entry. An empty one is taken as it is; a used one needs a
    // known type and colour and a name of 1 to 31 units ending in its
    // terminator (STG_E_DOCFILECORRUPT otherwise). Version 3 files keep
    // only the low half of the size.
    [[nodiscard]] HRESULT parse(const uint8_t* bytes, uint16_t majorVersion);
    void serialize(uint8_t* bytes) const;
};

} // namespace cfb
