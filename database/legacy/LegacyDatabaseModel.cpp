#include "database/legacy/LegacyDatabaseModel.h"

#include "foundation/propsets/PropertyStreamIo.h"

CString LegacyTable::sqlText() const
{
    if (!driverRecord || driverRecord->kind < 4 || driverRecord->kind > 7)
        return CString();
    return PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(driverRecord->data.data()),
        static_cast<uint32_t>(driverRecord->data.size()));
}

LegacyDatabaseOptions::LegacyDatabaseOptions()
{
    const std::pair<uint32_t, uint16_t> defaults[] = {{0, 1}, {12, 1}, {24, 1}, {88, 1}, {110, 1}};
    for (const auto& [offset, value] : defaults) {
        bytes[offset] = static_cast<uint8_t>(value);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
}

uint16_t LegacyDatabaseOptions::word(uint32_t offset) const
{
    return offset + 2 <= Size ? static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8) : 0;
}
