#pragma once
// One section of a property set: a format identifier, its properties and
// the dictionary of property names.
#include "foundation/propsets/CSProperty.h"
#include "platform/base/Guid.h"
#include "platform/mfc/collections/CHashMap.h"
#include "platform/mfc/collections/CObList.h"
#include "platform/mfc/core/CString.h"

struct IStream;

class CSPropertySection : public CSObject {
    DECLARE_DYNAMIC(CSPropertySection)
public:
    explicit CSPropertySection(const GUID& formatId = GUID_NULL);
    ~CSPropertySection() override;
    CSPropertySection(const CSPropertySection&) = delete;
    CSPropertySection& operator=(const CSPropertySection&) = delete;

    const GUID& getFormatId() const { return m_formatId; }
    // Size and property count as last read or written.
    uint32_t getSize() const { return m_size; }
    uint32_t getCount() const { return m_count; }

    // Creates the property when missing.
    [[nodiscard]] bool setProperty(uint32_t identifier, const void* value, uint32_t type);
    // The value bytes after any count (element count or string count), with
    // their size; null when the property is missing or has no value.
    const void* getProperty(uint32_t identifier, uint32_t& size) const;
    CSProperty* findProperty(uint32_t identifier) const;
    void removeProperty(uint32_t identifier);
    void removeAll();

    // A dictionary entry under the lower-cased name; false when the name is
    // already present.
    [[nodiscard]] bool setPropertyName(uint32_t identifier, const CString& name);
    // The identifier named `name` (any case).
    bool lookupName(const CString& name, uint32_t& identifier) const;
    INT_PTR getNameCount() const { return m_names.GetCount(); }
    const CString& getName() const { return m_name; }
    void setName(const CString& name) { m_name = name; }

    // At the stream's position; false on a failed stream call, a short
    // transfer or (reading) a damaged section. A read that runs out of
    // memory throws CMemoryException.
    [[nodiscard]] bool writeTo(IStream* stream);
    [[nodiscard]] bool readFrom(IStream* stream);

private:
    bool writeDictionary(IStream* stream, uint32_t& written);
    bool readDictionary(IStream* stream, uint64_t end);
    bool readProperty(IStream* stream, uint32_t identifier, uint64_t end);

    GUID m_formatId;
    uint32_t m_size = 0;
    uint32_t m_count = 0;
    CObList m_properties;
    CMapStringToPtr m_names;
    CString m_name;
};
