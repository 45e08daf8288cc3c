/*
 * Holds owned properties in a list and a map from lower-cased names to identifiers, and turns both
 * into one serialized section and back. Writing first puts zeros where the header and table
 * belong, then the values, and fills the table in once the offsets are known. Reading follows the
 * table to each value and checks it against the section's end. Identifier 0 stands apart: its
 * place in the stream holds the dictionary, made from the name map and the section's own name.
 */
#include "foundation/propsets/CSPropertySection.h"

#include "foundation/propsets/PropertyStreamIo.h"
#include "platform/mfc/core/CException.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CSPropertySection, CSObject)

using namespace PropertyStreamIo;

namespace {

// A dictionary name's length field counts its terminator and stays below
// this on writing; reading accepts one more.
constexpr uint32_t MaxWrittenNameLength = 255;
constexpr uint32_t MaxReadNameLength = 256;

CString lowered(const CString& name)
{
    CString key = name;
    key.MakeLower();
    return key;
}

// Low byte first, whatever the machine's own order: 0x12345678 is appended as 78 56 34 12.
void appendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Comparing with the distance left, rather than adding needed to at, keeps a huge count from
// wrapping round. The test at <= end has to come first, or the unsigned difference would wrap.
bool remainingFits(IStream* stream, uint64_t end, uint64_t needed)
{
    uint64_t at = 0;
    return position(stream, at) && at <= end && needed <= end - at;
}

bool writeDictionaryEntry(IStream* stream, uint32_t identifier, const CString& name, uint32_t& written)
{
    // The length counts the terminator: a name of 5 characters gives 6, one of 300 is held at 255
    // and keeps its first 254 characters.
    uint32_t length = std::min(static_cast<uint32_t>(name.GetLength()) + 1, MaxWrittenNameLength);
    std::string bytes = ansiFromWide(CString(static_cast<const char16_t*>(name), static_cast<int>(length) - 1));
    // The converted text may have more or fewer bytes than the name has characters, so it is
    // brought to exactly the length announced in front of it.
    bytes.resize(length, '\0');
    bytes[length - 1] = '\0';
    if (!writeU32(stream, identifier) || !writeU32(stream, length) || !writeBytes(stream, bytes.data(), length))
        return false;
    written += 8 + length;
    return true;
}

} // namespace

CSPropertySection::CSPropertySection(const GUID& formatId) : m_formatId(formatId) {}

CSPropertySection::~CSPropertySection()
{
    removeAll();
}

CSProperty* CSPropertySection::findProperty(uint32_t identifier) const
{
    for (POSITION at = m_properties.GetHeadPosition(); at;) {
        auto* property = static_cast<CSProperty*>(m_properties.GetNext(at));
        if (property->getIdentifier() == identifier)
            return property;
    }
    return nullptr;
}

bool CSPropertySection::setProperty(uint32_t identifier, const void* value, uint32_t type)
{
    // Changed in place, so the property keeps its position in the list and pointers from
    // findProperty stay valid.
    if (CSProperty* property = findProperty(identifier))
        return property->set(identifier, value, type);
    std::unique_ptr<CSProperty> property(new (std::nothrow) CSProperty);
    if (!property || !property->set(identifier, value, type))
        return false;
    // Owned here until the list holds it: adding may throw for want of memory.
    m_properties.AddTail(property.get());
    property.release();
    return true;
}

const void* CSPropertySection::getProperty(uint32_t identifier, uint32_t& size) const
{
    size = 0;
    CSProperty* property = findProperty(identifier);
    if (!property)
        return nullptr;
    uint32_t stored = 0;
    const auto* bytes = static_cast<const uint8_t*>(property->getValue(stored));
    if (!bytes)
        return nullptr;
    uint32_t type = property->getType();
    // Vectors and counted types begin with a 32-bit count, which is skipped: 10 stored bytes give
    // a size of 6. In a vector of strings just the element count goes; each string keeps its own
    // count.
    if ((type & PropertyType::Vector) || CSProperty::countedUnit(type) != 0) {
        if (stored < 4)
            return nullptr;
        bytes += 4;
        stored -= 4;
    }
    size = stored;
    return bytes;
}

void CSPropertySection::removeProperty(uint32_t identifier)
{
    for (POSITION at = m_properties.GetHeadPosition(); at;) {
        POSITION current = at;
        auto* property = static_cast<CSProperty*>(m_properties.GetNext(at));
        if (property->getIdentifier() == identifier) {
            m_properties.RemoveAt(current);
            delete property;
            return;
        }
    }
}

void CSPropertySection::removeAll()
{
    // The list does not delete what it points to, so the objects go first. The map needs no such
    // pass, as its pointer values are plain identifiers. m_name stays, which is why readFrom
    // empties it separately.
    for (POSITION at = m_properties.GetHeadPosition(); at;)
        delete static_cast<CSProperty*>(m_properties.GetNext(at));
    m_properties.RemoveAll();
    m_names.RemoveAll();
}

bool CSPropertySection::setPropertyName(uint32_t identifier, const CString& name)
{
    CString key = lowered(name);
    void* existing = nullptr;
    if (m_names.Lookup(key, existing))
        return false;
    // The identifier itself is packed into the pointer value, which must never be dereferenced;
    // lookupName and writeDictionary cast it back.
    m_names.SetAt(key, reinterpret_cast<void*>(static_cast<uintptr_t>(identifier)));
    return true;
}

bool CSPropertySection::lookupName(const CString& name, uint32_t& identifier) const
{
    void* value = nullptr;
    if (!m_names.Lookup(lowered(name), value))
        return false;
    identifier = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
    return true;
}

bool CSPropertySection::writeDictionary(IStream* stream, uint32_t& written)
{
    written = 0;
    // One more than the map holds, for the section's own name, which goes first under identifier 0
    // even when empty. Without any names the dictionary takes 4 + 8 + 1 = 13 bytes.
    if (!writeU32(stream, static_cast<uint32_t>(m_names.GetCount()) + 1))
        return false;
    written += 4;
    if (!writeDictionaryEntry(stream, 0, m_name, written))
        return false;
    for (POSITION at = m_names.GetStartPosition(); at;) {
        CString name;
        void* value = nullptr;
        m_names.GetNextAssoc(at, name, value);
        if (!writeDictionaryEntry(stream, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value)), name, written))
            return false;
    }
    return true;
}

bool CSPropertySection::writeTo(IStream* stream)
{
    // The dictionary needs a table entry, so a default property, whose identifier is 0, joins the
    // list to be counted. readFrom adds none, so a section just read gets it here.
    if (!findProperty(0)) {
        auto* dictionary = new (std::nothrow) CSProperty;
        if (!dictionary)
            return false;
        m_properties.AddHead(dictionary);
    }

    uint64_t start = 0;
    if (!position(stream, start))
        return false;
    auto count = static_cast<uint32_t>(m_properties.GetCount());
    // Room for size, count and one identifier and offset pair per property: 3 properties reserve 8
    // + 24 = 32 bytes, so the first value starts at offset 32.
    std::vector<uint8_t> zeros(8 + static_cast<size_t>(count) * 8, 0);
    if (!writeBytes(stream, zeros.data(), static_cast<uint32_t>(zeros.size())))
        return false;

    std::vector<uint8_t> table;
    table.reserve(static_cast<size_t>(count) * 8);
    for (POSITION at = m_properties.GetHeadPosition(); at;) {
        auto* property = static_cast<CSProperty*>(m_properties.GetNext(at));
        uint64_t here = 0;
        if (!position(stream, here) || here - start > UINT32_MAX)
            return false;
        appendU32(table, property->getIdentifier());
        appendU32(table, static_cast<uint32_t>(here - start));
        // Any value held by the entry itself is passed over. No type word precedes the dictionary,
        // and readDictionary expects none.
        if (property->getIdentifier() == 0) {
            uint32_t written = 0;
            if (!writeDictionary(stream, written) || !writePadding(stream, written))
                return false;
            continue;
        }
        uint32_t size = 0;
        const void* value = property->getValue(size);
        if (!writeU32(stream, property->getType()) || !writeBytes(stream, value, size)
            || !writePadding(stream, size))
            return false;
    }

    uint64_t end = 0;
    if (!position(stream, end) || end - start > UINT32_MAX)
        return false;
    m_size = static_cast<uint32_t>(end - start);
    m_count = count;
    // Filling in the header moves the position back, so the last seek returns to the end, where
    // CSPropertySet::writeTo starts the next section.
    return seekTo(stream, start) && writeU32(stream, m_size) && writeU32(stream, m_count)
        && writeBytes(stream, table.data(), static_cast<uint32_t>(table.size())) && seekTo(stream, end);
}

bool CSPropertySection::readDictionary(IStream* stream, uint64_t end)
{
    uint32_t entries = 0;
    // An entry takes at least 8 bytes, so with 40 bytes left a count above 5 is refused before the
    // loop.
    if (!readU32(stream, entries) || !remainingFits(stream, end, static_cast<uint64_t>(entries) * 8))
        return false;
    std::vector<char> bytes;
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t identifier = 0;
        uint32_t length = 0;
        if (!readU32(stream, identifier) || !readU32(stream, length) || length > MaxReadNameLength
            || !remainingFits(stream, end, length))
            return false;
        bytes.resize(length);
        if (!readBytes(stream, bytes.data(), length))
            return false;
        CString name = wideFromAnsi(bytes.data(), length);
        // A leading entry under identifier 0 names the section. The others go to the map, where a
        // later entry replaces an earlier one with the same lower-cased name.
        if (i == 0 && identifier == 0)
            m_name = name;
        else
            m_names.SetAt(lowered(name), reinterpret_cast<void*>(static_cast<uintptr_t>(identifier)));
    }
    return true;
}

bool CSPropertySection::readProperty(IStream* stream, uint32_t identifier, uint64_t end)
{
    uint32_t type = 0;
    if (!readU32(stream, type))
        return false;
    // Kept with its identifier and type but no bytes, so one property of an unsupported type does
    // not fail the whole section.
    if (!CSProperty::isSupported(type) || type == PropertyType::Empty) {
        std::unique_ptr<CSProperty> property(new (std::nothrow) CSProperty);
        if (!property || !property->setSerialized(identifier, type, nullptr, 0))
            AfxThrowMemoryException();
        // Owned here until the list holds it: adding may throw for want of memory.
        m_properties.AddTail(property.get());
        property.release();
        return true;
    }

    uint32_t element = type & ~PropertyType::Vector;
    uint32_t fixed = CSProperty::fixedSize(element);
    uint32_t unit = CSProperty::countedUnit(element);
    std::vector<uint8_t> value;
    // A single value passes through the loop below as one element, with no element count in front.
    uint32_t elements = 1;
    if (type & PropertyType::Vector) {
        // Every element takes at least two bytes, which bounds the count.
        if (!readU32(stream, elements) || !remainingFits(stream, end, static_cast<uint64_t>(elements) * 2))
            return false;
        appendU32(value, elements);
    }
    for (uint32_t i = 0; i < elements; ++i) {
        uint64_t bytes = fixed;
        if (unit != 0) {
            uint32_t count = 0;
            if (!readU32(stream, count))
                return false;
            appendU32(value, count);
            // Widened before multiplying: a count of 0x80000000 with a unit of 2 gives 0x100000000
            // instead of 0, and the check below refuses it before the buffer grows.
            bytes = static_cast<uint64_t>(count) * unit;
        }
        if (!remainingFits(stream, end, bytes) || value.size() + bytes > UINT32_MAX)
            return false;
        size_t at = value.size();
        value.resize(at + static_cast<size_t>(bytes));
        if (!readBytes(stream, value.data() + at, static_cast<uint32_t>(bytes)))
            return false;
    }

    std::unique_ptr<CSProperty> property(new (std::nothrow) CSProperty);
    if (!property || !property->setSerialized(identifier, type, value.data(), static_cast<uint32_t>(value.size())))
        AfxThrowMemoryException();
    m_properties.AddTail(property.get());
    property.release();
    return true;
}

bool CSPropertySection::readFrom(IStream* stream)
{
    removeAll();
    m_name.Empty();
    uint64_t start = 0;
    uint64_t total = 0;
    if (!position(stream, start) || !length(stream, total))
        return false;
    uint32_t size = 0;
    uint32_t count = 0;
    if (!readU32(stream, size) || !readU32(stream, count))
        return false;
    // The order matters: size must reach 8 before 8 is taken off, and start must lie within the
    // stream before it is subtracted. A size of 40 allows at most 4 table entries.
    if (size < 8 || start > total || size > total - start || count > (size - 8) / 8)
        return false;
    m_size = size;
    m_count = count;
    uint64_t end = start + size;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t identifier = 0;
        uint32_t offset = 0;
        // Reading a value leaves the table behind, so each turn seeks to its own entry again.
        // Offsets count from the section's start.
        if (!seekTo(stream, start + 8 + static_cast<uint64_t>(i) * 8) || !readU32(stream, identifier)
            || !readU32(stream, offset) || offset < 8 || offset >= size || !seekTo(stream, start + offset))
            return false;
        bool read = identifier == 0 ? readDictionary(stream, end) : readProperty(stream, identifier, end);
        if (!read)
            return false;
    }
    return seekTo(stream, end);
}
