/*
 * Converts the header between its 512 bytes and the struct, with the same offsets used in both
 * directions. parse checks the signature and the layout fields before it takes the counts, sector
 * numbers and DIFAT; serialize writes the fixed layout values from constants, since the struct has
 * no members for them.
 */
#include "platform/storage/format/CompoundFileHeader.h"

#include "platform/storage/interfaces/LittleEndian.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <cstring>

namespace cfb {

namespace {

// Field offsets within the header.
constexpr size_t MinorVersionAt = 0x18;
constexpr size_t MajorVersionAt = 0x1A;
constexpr size_t ByteOrderAt = 0x1C;
constexpr size_t SectorShiftAt = 0x1E;
constexpr size_t MiniSectorShiftAt = 0x20;
constexpr size_t DirectorySectorCountAt = 0x28;
constexpr size_t FatSectorCountAt = 0x2C;
constexpr size_t FirstDirectorySectorAt = 0x30;
constexpr size_t TransactionSignatureAt = 0x34;
constexpr size_t MiniStreamCutoffAt = 0x38;
constexpr size_t FirstMiniFatSectorAt = 0x3C;
constexpr size_t MiniFatSectorCountAt = 0x40;
constexpr size_t FirstDifatSectorAt = 0x44;
constexpr size_t DifatSectorCountAt = 0x48;
// The array runs to the end of the header: 0x4C is 76, and 109 entries of 4 bytes make 436, which
// together give 512.
constexpr size_t DifatAt = 0x4C;
// Stored low byte first, as FE FF.
constexpr uint16_t ByteOrderMark = 0xFFFE;

} // namespace

CompoundFileHeader::CompoundFileHeader()
{
    // Zero is a valid sector number, so unused slots need the free mark instead.
    for (uint32_t& entry : difat)
        entry = FreeSector;
}

bool HasSignature(const uint8_t* bytes, size_t size)
{
    // The size is tested first, so a shorter buffer is never compared.
    return size >= sizeof(Signature) && std::memcmp(bytes, Signature, sizeof(Signature)) == 0;
}

HRESULT CompoundFileHeader::parse(const uint8_t* bytes)
{
    if (!HasSignature(bytes, HeaderSize))
        return STG_E_FILEALREADYEXISTS;
    // These members are overwritten before the checks, so after a failure the struct is partly
    // filled and should not be used.
    minorVersion = ReadU16(bytes + MinorVersionAt);
    majorVersion = ReadU16(bytes + MajorVersionAt);
    sectorShift = ReadU16(bytes + SectorShiftAt);
    if (ReadU16(bytes + ByteOrderAt) != ByteOrderMark)
        return STG_E_INVALIDHEADER;
    // Version and shift must match as a pair: 3 with 9 (512-byte sectors) or 4 with 12 (4096).
    // Version 3 with a shift of 12 is refused. After success, sectorSize() can therefore be only
    // one of these two sizes.
    if (!(majorVersion == Version3 && sectorShift == Version3SectorShift) &&
        !(majorVersion == Version4 && sectorShift == Version4SectorShift))
        return STG_E_INVALIDHEADER;
    if (ReadU16(bytes + MiniSectorShiftAt) != MiniSectorShift ||
        ReadU32(bytes + MiniStreamCutoffAt) != MiniStreamCutoff)
        return STG_E_INVALIDHEADER;
    // From here on values are taken as stored. parse does not know the file's length, so whoever
    // follows these sector numbers has to check them against it.
    directorySectorCount = ReadU32(bytes + DirectorySectorCountAt);
    fatSectorCount = ReadU32(bytes + FatSectorCountAt);
    firstDirectorySector = ReadU32(bytes + FirstDirectorySectorAt);
    transactionSignature = ReadU32(bytes + TransactionSignatureAt);
    firstMiniFatSector = ReadU32(bytes + FirstMiniFatSectorAt);
    miniFatSectorCount = ReadU32(bytes + MiniFatSectorCountAt);
    firstDifatSector = ReadU32(bytes + FirstDifatSectorAt);
    difatSectorCount = ReadU32(bytes + DifatSectorCountAt);
    for (uint32_t i = 0; i < HeaderDifatCount; ++i)
        difat[i] = ReadU32(bytes + DifatAt + 4 * i);
    return S_OK;
}

void CompoundFileHeader::serialize(uint8_t* bytes) const
{
    // Gives the gaps between fields, such as bytes 0x22 to 0x27, a defined value of zero.
    std::memset(bytes, 0, HeaderSize);
    std::memcpy(bytes, Signature, sizeof(Signature));
    WriteU16(bytes + MinorVersionAt, minorVersion);
    // Written as set, without a check: a caller choosing version 4 must also set `sectorShift` to
    // 12, or parse will refuse the result.
    WriteU16(bytes + MajorVersionAt, majorVersion);
    WriteU16(bytes + ByteOrderAt, ByteOrderMark);
    WriteU16(bytes + SectorShiftAt, sectorShift);
    WriteU16(bytes + MiniSectorShiftAt, MiniSectorShift);
    WriteU32(bytes + DirectorySectorCountAt, directorySectorCount);
    WriteU32(bytes + FatSectorCountAt, fatSectorCount);
    WriteU32(bytes + FirstDirectorySectorAt, firstDirectorySector);
    WriteU32(bytes + TransactionSignatureAt, transactionSignature);
    WriteU32(bytes + MiniStreamCutoffAt, MiniStreamCutoff);
    WriteU32(bytes + FirstMiniFatSectorAt, firstMiniFatSector);
    WriteU32(bytes + MiniFatSectorCountAt, miniFatSectorCount);
    WriteU32(bytes + FirstDifatSectorAt, firstDifatSector);
    WriteU32(bytes + DifatSectorCountAt, difatSectorCount);
    for (uint32_t i = 0; i < HeaderDifatCount; ++i)
        WriteU32(bytes + DifatAt + 4 * i, difat[i]);
}

} // namespace cfb
