#pragma once
// One typed value of a property set section, kept in its serialized layout.
#include "foundation/object/CSObject.h"

#include <cstdint>

// Variant types of property values.
namespace PropertyType {
constexpr uint32_t Empty = 0;
constexpr uint32_t Int16 = 2;
constexpr uint32_t Int32 = 3;
constexpr uint32_t Float = 4;
constexpr uint32_t Double = 5;
constexpr uint32_t Currency = 6;
constexpr uint32_t Date = 7;
constexpr uint32_t Bstr = 8;
constexpr uint32_t Boolean = 11;
constexpr uint32_t Variant = 12;
constexpr uint32_t Int64 = 20;
constexpr uint32_t Text8 = 30;
constexpr uint32_t Text16 = 31;
constexpr uint32_t FileTime = 64;
constexpr uint32_t Blob = 65;
constexpr uint32_t Stream = 66;
constexpr uint32_t Storage = 67;
constexpr uint32_t StreamedObject = 68;
constexpr uint32_t StoredObject = 69;
constexpr uint32_t BlobObject = 70;
constexpr uint32_t ClipboardData = 71;
constexpr uint32_t ClassId = 72;
constexpr uint32_t VersionedStream = 73;
constexpr uint32_t VersionedStreamName = 74;
constexpr uint32_t Vector = 0x1000;
} // namespace PropertyType

class CSProperty : public CSObject {
    DECLARE_DYNAMIC(CSProperty)
public:
    CSProperty() = default;
    ~CSProperty() override;
    CSProperty(const CSProperty&) = delete;
    CSProperty& operator=(const CSProperty&) = delete;

    // Takes the value in its natural form: strings (types 30, 31, 8, 66 to
    // 69) as terminated texts, which get their count prepended; vectors
    // already carrying their element count; other types copied by their
    // size. False for a type without a value layout or when memory runs out.
    [[nodiscard]] bool set(uint32_t identifier, const void* value, uint32_t type);
    // Takes bytes already in the serialized layout (as read from a stream).
    [[nodiscard]] bool setSerialized(uint32_t identifier, uint32_t type, const uint8_t* bytes, uint32_t size);
    // The stored serialized bytes (counts included); null when empty.
    const void* getValue(uint32_t& size) const;

    uint32_t getIdentifier() const { return m_identifier; }
    uint32_t getType() const { return m_type; }

    // The size of a fixed-size element of `type` (without the vector flag),
    // 0 for counted and unsupported types.
    static uint32_t fixedSize(uint32_t type);
    // The width of one counted unit (1 for byte counts, 2 for character
    // counts), 0 for types that are not counted.
    static uint32_t countedUnit(uint32_t type);
    // Whether the type has a value layout at all.
    static bool isSupported(uint32_t type);

private:
    void release();

    uint32_t m_identifier = 0;
    uint32_t m_type = PropertyType::Empty;
    uint8_t* m_value = nullptr;
    uint32_t m_size = 0;
};
