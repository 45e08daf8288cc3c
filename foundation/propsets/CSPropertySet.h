#pragma once
// A property set in memory (header and sections), moved to and from the
// serialized property set format of a stream.
#include "foundation/propsets/CSPropertySection.h"

class CSPropertySet : public CSObject {
    DECLARE_DYNAMIC(CSPropertySet)
public:
    static constexpr uint16_t ByteOrderMark = 0xFFFE;
    // The header's version: the running system's low version word with the
    // Win32 kind (2) in the high word.
    static uint32_t runningSystemVersion();

    CSPropertySet();
    ~CSPropertySet() override;
    CSPropertySet(const CSPropertySet&) = delete;
    CSPropertySet& operator=(const CSPropertySet&) = delete;

    // The existing section of that format or a new one; null when memory
    // runs out.
    CSPropertySection* addSection(const GUID& formatId);
    CSPropertySection* getSection(const GUID& formatId) const;
    void removeSection(const GUID& formatId);
    void removeAll();

    // False when the section does not exist or the value cannot be set.
    [[nodiscard]] bool setProperty(const GUID& formatId, uint32_t identifier, const void* value, uint32_t type);
    const void* getProperty(const GUID& formatId, uint32_t identifier, uint32_t& size) const;
    void removeProperty(const GUID& formatId, uint32_t identifier);

    // From the start of the stream. Reading replaces the sections; after a
    // failure the sections read completely are kept. A read that runs out
    // of memory throws CMemoryException, so that it is never taken for a
    // damaged stream.
    [[nodiscard]] bool writeTo(IStream* stream);
    [[nodiscard]] bool readFrom(IStream* stream);

    uint16_t getByteOrder() const { return m_byteOrder; }
    uint16_t getFormat() const { return m_format; }
    uint32_t getSystemVersion() const { return m_systemVersion; }
    void setSystemVersion(uint32_t version) { m_systemVersion = version; }
    const CLSID& getClassId() const { return m_classId; }
    void setClassId(const CLSID& classId) { m_classId = classId; }
    uint32_t getSectionCount() const { return m_sectionCount; }

private:
    uint16_t m_byteOrder = ByteOrderMark;
    uint16_t m_format = 0;
    uint32_t m_systemVersion;
    CLSID m_classId{};
    uint32_t m_sectionCount = 0;
    CObList m_sections;
};
