/*
 * Converts one directory entry between its 128 bytes and the struct. parse copies the fixed fields
 * first and validates afterwards, so the struct is meaningful only when it returns S_OK. serialize
 * does no validation and relies on the caller for a name that fits.
 */
#include "platform/storage/format/DirectoryEntry.h"

#include "platform/storage/interfaces/LittleEndian.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <cstring>

namespace cfb {

namespace {

constexpr size_t NameBytes = 64;
constexpr size_t NameLengthAt = 0x40;
constexpr size_t TypeAt = 0x42;
constexpr size_t ColourAt = 0x43;
constexpr size_t LeftAt = 0x44;
constexpr size_t RightAt = 0x48;
constexpr size_t ChildAt = 0x4C;
constexpr size_t ClsidAt = 0x50;
constexpr size_t StateBitsAt = 0x60;
constexpr size_t CreatedAt = 0x64;
constexpr size_t ModifiedAt = 0x6C;
constexpr size_t StartSectorAt = 0x74;
constexpr size_t SizeAt = 0x78;

// The first three parts are integers stored low byte first, while Data4 is a plain byte array and
// is copied unchanged.
void readGuid(const uint8_t* bytes, GUID& guid)
{
    guid.Data1 = ReadU32(bytes);
    guid.Data2 = ReadU16(bytes + 4);
    guid.Data3 = ReadU16(bytes + 6);
    std::memcpy(guid.Data4, bytes + 8, sizeof(guid.Data4));
}

void writeGuid(uint8_t* bytes, const GUID& guid)
{
    WriteU32(bytes, guid.Data1);
    WriteU16(bytes + 4, guid.Data2);
    WriteU16(bytes + 6, guid.Data3);
    std::memcpy(bytes + 8, guid.Data4, sizeof(guid.Data4));
}

} // namespace

HRESULT DirectoryEntry::parse(const uint8_t* bytes, uint16_t majorVersion)
{
    type = bytes[TypeAt];
    colour = bytes[ColourAt];
    left = ReadU32(bytes + LeftAt);
    right = ReadU32(bytes + RightAt);
    child = ReadU32(bytes + ChildAt);
    readGuid(bytes + ClsidAt, clsid);
    stateBits = ReadU32(bytes + StateBitsAt);
    created = ReadU64(bytes + CreatedAt);
    modified = ReadU64(bytes + ModifiedAt);
    startSector = ReadU32(bytes + StartSectorAt);
    // With a low half of 0x1000 and a high half of 1, version 3 gives 0x1000 and version 4 gives
    // 0x100001000.
    size = majorVersion == Version3 ? ReadU32(bytes + SizeAt) : ReadU64(bytes + SizeAt);
    // The loop below appends, so a reused struct would otherwise keep its old name in front.
    name.clear();
    if (type == EntryTypeEmpty)
        return S_OK;
    if (type != EntryTypeStorage && type != EntryTypeStream && type != EntryTypeRoot)
        return STG_E_DOCFILECORRUPT;
    if (colour != ColourRed && colour != ColourBlack)
        return STG_E_DOCFILECORRUPT;
    uint16_t nameLength = ReadU16(bytes + NameLengthAt);
    // The length is in bytes and includes the terminator: 4 is one unit plus terminator, 64 is 31
    // units plus terminator.
    if (nameLength < 4 || nameLength > NameBytes || nameLength % 2 != 0)
        return STG_E_DOCFILECORRUPT;
    // A length of 10 is 5 units, so 4 belong to the name and the terminator is read at byte 8.
    size_t units = nameLength / 2 - 1;
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = ReadU16(bytes + 2 * i);
        // A zero inside the name would make it end early wherever it is read as a terminated
        // string.
        if (unit == 0)
            return STG_E_DOCFILECORRUPT;
        name.push_back(unit);
    }
    if (ReadU16(bytes + 2 * units) != 0)
        return STG_E_DOCFILECORRUPT;
    return S_OK;
}

void DirectoryEntry::serialize(uint8_t* bytes) const
{
    std::memset(bytes, 0, DirectoryEntrySize);
    // The name must have at most 31 units, so that it and its terminator end before the length
    // field at byte 64. The terminator itself comes from the memset.
    for (size_t i = 0; i < name.size(); ++i)
        WriteU16(bytes + 2 * i, name[i]);
    // A name of 10 units gives 22. An empty name is stored as 0, not as a lone terminator of 2
    // bytes.
    WriteU16(bytes + NameLengthAt, name.empty() ? 0 : static_cast<uint16_t>(2 * (name.size() + 1)));
    bytes[TypeAt] = type;
    // The struct's default colour is black, which is 1, so an unused entry needs this to store 0.
    bytes[ColourAt] = type == EntryTypeEmpty ? 0 : colour;
    WriteU32(bytes + LeftAt, left);
    WriteU32(bytes + RightAt, right);
    WriteU32(bytes + ChildAt, child);
    writeGuid(bytes + ClsidAt, clsid);
    WriteU32(bytes + StateBitsAt, stateBits);
    WriteU64(bytes + CreatedAt, created);
    WriteU64(bytes + ModifiedAt, modified);
    WriteU32(bytes + StartSectorAt, startSector);
    // All 64 bits are written whatever the version; parse ignores the high half for version 3.
    WriteU64(bytes + SizeAt, size);
}

} // namespace cfb
