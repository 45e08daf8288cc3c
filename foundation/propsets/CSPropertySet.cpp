/*
 * Owns a list of sections and moves it to and from a stream that begins with a fixed header,
 * followed by one pair of format identifier and offset per section and then the sections
 * themselves. Property calls find the section by its format identifier and pass the work on to it.
 * Writing reserves the pairs and fills each in after its section is out; reading goes from pair to
 * section and stops at the first damaged one.
 */
#include "foundation/propsets/CSPropertySet.h"

#include "foundation/propsets/PropertyStreamIo.h"
#include "platform/mfc/core/CException.h"

#include <memory>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CSPropertySet, CSObject)

using namespace PropertyStreamIo;

namespace {

// Byte order and format (2 bytes each), system version (4), class identifier (16) and section
// count (4). The pairs start right behind, each a 16-byte identifier and a 4-byte offset.
constexpr uint32_t HeaderSize = 28;
constexpr uint32_t SectionPairSize = 20;
// The platform reports itself as system version 10.0: major in the low
// byte, minor in the high byte of the low word.
constexpr uint32_t SystemVersionWord = 0x000A;
constexpr uint32_t Win32Kind = 0x0002;

} // namespace

uint32_t CSPropertySet::runningSystemVersion()
{
    // The kind goes to the high word, which gives 0x0002000A.
    return (Win32Kind << 16) | SystemVersionWord;
}

CSPropertySet::CSPropertySet() : m_systemVersion(runningSystemVersion()) {}

CSPropertySet::~CSPropertySet()
{
    removeAll();
}

CSPropertySection* CSPropertySet::getSection(const GUID& formatId) const
{
    for (POSITION at = m_sections.GetHeadPosition(); at;) {
        auto* section = static_cast<CSPropertySection*>(m_sections.GetNext(at));
        if (section->getFormatId() == formatId)
            return section;
    }
    return nullptr;
}

CSPropertySection* CSPropertySet::addSection(const GUID& formatId)
{
    // Returning the existing section keeps format identifiers unique, so the first match in
    // getSection is the one match.
    if (CSPropertySection* existing = getSection(formatId))
        return existing;
    std::unique_ptr<CSPropertySection> section(new (std::nothrow) CSPropertySection(formatId));
    if (!section)
        return nullptr;
    // Owned here until the list holds it: adding may throw for want of memory.
    m_sections.AddTail(section.get());
    m_sectionCount = static_cast<uint32_t>(m_sections.GetCount());
    // The list is the owner from here on; the caller's pointer lasts until the section is removed
    // or the set is read again.
    return section.release();
}

void CSPropertySet::removeSection(const GUID& formatId)
{
    for (POSITION at = m_sections.GetHeadPosition(); at;) {
        POSITION current = at;
        auto* section = static_cast<CSPropertySection*>(m_sections.GetNext(at));
        if (section->getFormatId() == formatId) {
            m_sections.RemoveAt(current);
            delete section;
            break;
        }
    }
    m_sectionCount = static_cast<uint32_t>(m_sections.GetCount());
}

void CSPropertySet::removeAll()
{
    for (POSITION at = m_sections.GetHeadPosition(); at;)
        delete static_cast<CSPropertySection*>(m_sections.GetNext(at));
    m_sections.RemoveAll();
    m_sectionCount = 0;
}

bool CSPropertySet::setProperty(const GUID& formatId, uint32_t identifier, const void* value, uint32_t type)
{
    CSPropertySection* section = getSection(formatId);
    return section && section->setProperty(identifier, value, type);
}

const void* CSPropertySet::getProperty(const GUID& formatId, uint32_t identifier, uint32_t& size) const
{
    size = 0;
    CSPropertySection* section = getSection(formatId);
    return section ? section->getProperty(identifier, size) : nullptr;
}

void CSPropertySet::removeProperty(const GUID& formatId, uint32_t identifier)
{
    if (CSPropertySection* section = getSection(formatId))
        section->removeProperty(identifier);
}

bool CSPropertySet::writeTo(IStream* stream)
{
    m_sectionCount = static_cast<uint32_t>(m_sections.GetCount());
    if (!seekTo(stream, 0) || !writeU16(stream, m_byteOrder) || !writeU16(stream, m_format)
        || !writeU32(stream, m_systemVersion) || !writeGuid(stream, m_classId) || !writeU32(stream, m_sectionCount))
        return false;
    std::vector<uint8_t> zeros(static_cast<size_t>(m_sectionCount) * SectionPairSize, 0);
    if (!writeBytes(stream, zeros.data(), static_cast<uint32_t>(zeros.size())))
        return false;

    uint32_t index = 0;
    for (POSITION at = m_sections.GetHeadPosition(); at; ++index) {
        auto* section = static_cast<CSPropertySection*>(m_sections.GetNext(at));
        uint64_t start = 0;
        // A pair holds a 32-bit offset from the start of the stream, so a section may not begin
        // beyond that range.
        if (!position(stream, start) || start > UINT32_MAX || !section->writeTo(stream))
            return false;
        uint64_t end = 0;
        // Goes back to fill in this section's pair, then returns to the end so that the next
        // section follows on. With two sections the second pair lies at 28 + 20 = 48 and the first
        // section at 28 + 40 = 68.
        if (!position(stream, end) || !seekTo(stream, HeaderSize + static_cast<uint64_t>(index) * SectionPairSize)
            || !writeGuid(stream, section->getFormatId()) || !writeU32(stream, static_cast<uint32_t>(start))
            || !seekTo(stream, end))
            return false;
    }
    return true;
}

bool CSPropertySet::readFrom(IStream* stream)
{
    removeAll();
    uint32_t sections = 0;
    if (!seekTo(stream, 0) || !readU16(stream, m_byteOrder) || !readU16(stream, m_format)
        || !readU32(stream, m_systemVersion) || !readGuid(stream, m_classId) || !readU32(stream, sections))
        return false;
    m_sectionCount = sections;
    // Tested after the header fields are stored, so the getters show what the stream held even
    // when it is refused.
    if (m_byteOrder != ByteOrderMark)
        return false;
    for (uint32_t i = 0; i < sections; ++i) {
        GUID formatId;
        uint32_t offset = 0;
        if (!seekTo(stream, HeaderSize + static_cast<uint64_t>(i) * SectionPairSize) || !readGuid(stream, formatId)
            || !readU32(stream, offset) || !seekTo(stream, offset))
            return false;
        // A repeated format identifier is refused; addSection would hand back the section already
        // read, and readFrom would clear it.
        if (getSection(formatId))
            return false;
        CSPropertySection* section = addSection(formatId);
        if (!section)
            AfxThrowMemoryException();
        if (!section->readFrom(stream)) {
            // A half-read section is dropped, while those read before it stay.
            removeSection(formatId);
            return false;
        }
        // addSection has just set the count to the sections read so far, so the number from the
        // header is put back.
        m_sectionCount = sections;
    }
    return true;
}
