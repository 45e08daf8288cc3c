#pragma once
// The 512-byte header at the start of a compound file.
#include "platform/base/HResult.h"
#include "platform/storage/format/CompoundFileFormat.h"

#include <cstddef>

namespace cfb {

struct CompoundFileHeader {
    uint16_t minorVersion = 0x003E;
    uint16_t majorVersion = Version3;
    uint16_t sectorShift = Version3SectorShift;
    uint32_t directorySectorCount = 0;
    uint32_t fatSectorCount = 0;
    uint32_t firstDirectorySector = EndOfChain;
    uint32_t transactionSignature = 0;
    uint32_t firstMiniFatSector = EndOfChain;
    uint32_t miniFatSectorCount = 0;
    uint32_t firstDifatSector = EndOfChain;
    uint32_t difatSectorCount = 0;
    uint32_t difat[HeaderDifatCount];

    CompoundFileHeader();

    uint32_t sectorSize() const { return 1u << sectorShift; }

    // Reads the header from its HeaderSize bytes: STG_E_FILEALREADYEXISTS
    // without the signature, STG_E_INVALIDHEADER when a field that fixes the
    // layout (byte order, version, sector sizes, cutoff) is wrong.
    [[nodiscard]] HRESULT parse(const uint8_t* bytes);
    // Writes HeaderSize bytes.
    void serialize(uint8_t* bytes) const;
};

// Whether `bytes` begins with the compound-file signature.
bool HasSignature(const uint8_t* bytes, size_t size);

} // namespace cfb
