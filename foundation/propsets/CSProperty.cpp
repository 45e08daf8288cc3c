/*
 * Holds one property value in serialized form, in a malloc block the object owns. set() takes a
 * value in its natural form, works out its serialized size by type, and either copies the bytes
 * through setSerialized or builds a counted string itself. Fixed types are stored as they are,
 * counted types as a 4-byte little-endian count and the units, and vectors as an element count
 * followed by the elements. fixedSize and countedUnit describe the types for the other methods,
 * with 0 meaning that the type is not of that kind.
 */
#include "foundation/propsets/CSProperty.h"

#include <cstdlib>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CSProperty, CSObject)

namespace {

uint32_t littleEndianU32(const uint8_t* bytes)
{
    // Put together byte by byte, so neither alignment nor the host's byte order matters: 05 01 00
    // 00 gives 261.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void putLittleEndianU32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

// Natural-form strings whose count set() prepends.
bool takesTerminatedText(uint32_t type)
{
    switch (type) {
    case PropertyType::Text8:
    case PropertyType::Text16:
    case PropertyType::Bstr:
    case PropertyType::Stream:
    case PropertyType::Storage:
    case PropertyType::StreamedObject:
    case PropertyType::StoredObject:
        return true;
    default:
        return false;
    }
}

// The serialized size of one element at `bytes` (caller's memory, trusted).
uint32_t elementSize(uint32_t type, const uint8_t* bytes)
{
    if (uint32_t fixed = CSProperty::fixedSize(type))
        return fixed;
    // The count is in units, not bytes: a Text16 with a count of 3 takes 4 + 3 * 2 = 10 bytes.
    if (uint32_t unit = CSProperty::countedUnit(type))
        return 4 + littleEndianU32(bytes) * unit;
    return 0;
}

} // namespace

CSProperty::~CSProperty()
{
    release();
}

// Identifier and type are left alone; the setters overwrite them right afterwards.
void CSProperty::release()
{
    std::free(m_value);
    m_value = nullptr;
    m_size = 0;
}

uint32_t CSProperty::fixedSize(uint32_t type)
{
    switch (type) {
    case PropertyType::Int16:
    case PropertyType::Boolean:
        return 2;
    case PropertyType::Int32:
    case PropertyType::Float:
        return 4;
    case PropertyType::Double:
    case PropertyType::Currency:
    case PropertyType::Date:
    case PropertyType::Int64:
    case PropertyType::FileTime:
        return 8;
    case PropertyType::ClassId:
        return 16;
    default:
        return 0;
    }
}

uint32_t CSProperty::countedUnit(uint32_t type)
{
    switch (type) {
    case PropertyType::Text8:
    case PropertyType::Blob:
    case PropertyType::BlobObject:
    case PropertyType::ClipboardData:
        return 1;
    case PropertyType::Bstr:
    case PropertyType::Text16:
    case PropertyType::Stream:
    case PropertyType::Storage:
    case PropertyType::StreamedObject:
    case PropertyType::StoredObject:
    case PropertyType::VersionedStream:
    case PropertyType::VersionedStreamName:
        return 2;
    default:
        return 0;
    }
}

bool CSProperty::isSupported(uint32_t type)
{
    uint32_t element = type & ~PropertyType::Vector;
    // Empty is valid alone but not as the element of a vector, where it would have no size.
    if (element == PropertyType::Empty)
        return (type & PropertyType::Vector) == 0;
    return fixedSize(element) != 0 || countedUnit(element) != 0;
}

bool CSProperty::setSerialized(uint32_t identifier, uint32_t type, const uint8_t* bytes, uint32_t size)
{
    // The copy is made before the old value is released, so a failed allocation leaves the
    // property unchanged and `bytes` may even point into the current value.
    uint8_t* copy = nullptr;
    if (size != 0) {
        copy = static_cast<uint8_t*>(std::malloc(size));
        if (!copy)
            return false;
        std::memcpy(copy, bytes, size);
    }
    release();
    m_identifier = identifier;
    m_type = type;
    m_value = copy;
    m_size = size;
    return true;
}

bool CSProperty::set(uint32_t identifier, const void* value, uint32_t type)
{
    if (!isSupported(type))
        return false;
    const auto* bytes = static_cast<const uint8_t*>(value);
    // A null value gives a property that has its type but no bytes.
    if (type == PropertyType::Empty || !bytes)
        return setSerialized(identifier, type, nullptr, 0);

    if (type & PropertyType::Vector) {
        uint32_t element = type & ~PropertyType::Vector;
        uint32_t count = littleEndianU32(bytes);
        // Starts at 4 for the element count, and from then on is also the offset of the next
        // element: three Int16 values end at 4 + 3 * 2 = 10. Elements follow each other without
        // padding, and strings among them must already carry their counts.
        uint64_t size = 4;
        for (uint32_t i = 0; i < count; ++i) {
            size += elementSize(element, bytes + size);
            if (size > UINT32_MAX)
                return false;
        }
        return setSerialized(identifier, type, bytes, static_cast<uint32_t>(size));
    }

    if (takesTerminatedText(type)) {
        uint32_t unit = countedUnit(type);
        // Counts the terminator too: "abc" gives 4, so 8 bytes are stored as Text8 and 12 as
        // Text16.
        uint32_t characters = 0;
        if (unit == 1) {
            characters = static_cast<uint32_t>(std::strlen(static_cast<const char*>(value))) + 1;
        } else {
            const auto* text = static_cast<const char16_t*>(value);
            while (text[characters] != 0)
                ++characters;
            ++characters;
        }
        uint64_t size = 4 + static_cast<uint64_t>(characters) * unit;
        if (size > UINT32_MAX)
            return false;
        auto* serialized = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
        if (!serialized)
            return false;
        putLittleEndianU32(serialized, characters);
        // The length copied includes the terminator, as the count does.
        std::memcpy(serialized + 4, bytes, static_cast<size_t>(size) - 4);
        // Done only after the copy, so a failed allocation above keeps the old value. The new
        // block is then taken over directly, without a second copy through setSerialized.
        release();
        m_identifier = identifier;
        m_type = type;
        m_value = serialized;
        m_size = static_cast<uint32_t>(size);
        return true;
    }

    // What remains are fixed types and counted types that bring their own count, so the size can
    // be read from the type or from the first four bytes.
    return setSerialized(identifier, type, bytes, elementSize(type, bytes));
}

// The property keeps ownership: the pointer is good until the next successful set or the
// destructor. For counted types and vectors the bytes begin with the count, and an empty value
// gives null and 0.
const void* CSProperty::getValue(uint32_t& size) const
{
    size = m_size;
    return m_value;
}
