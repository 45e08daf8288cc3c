#pragma once
// One entry of the section expert's list: an area of two or more sections,
// one of its sections, or an area with a single section shown as one
// joined entry. Each carries a working copy of the options it edits, so
// that nothing in the report changes before the expert's OK.
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class RDArea;
class RDSection;
class RDSectionOptions;

class RVSectionInfo : public CSObject {
    DECLARE_DYNAMIC(RVSectionInfo)
public:
    // Takes the options; takes the section too when `ownsSection` (made by
    // an insert in the expert and not yet in the report).
    RVSectionInfo(RDArea* area, RDSection* section, uint16_t sectionNumber, RDSectionOptions* workingOptions,
        bool ownsSection);
    ~RVSectionInfo() override;
    RVSectionInfo(const RVSectionInfo&) = delete;
    RVSectionInfo& operator=(const RVSectionInfo&) = delete;

    // The entry of the details area itself, the only one offering multiple
    // columns.
    virtual bool isDetailEntry() const { return false; }

    // Options that are neither a section's nor joined.
    bool isAreaEntry() const;
    bool isSectionEntry() const;
    bool isJoinedEntry() const;
    // Read-only itself, or through its area.
    bool isReadOnly() const;
    bool isAreaReadOnly() const;

    RDArea* getArea() const { return m_area; }
    RDSection* getSection() const { return m_section; }
    // An entry that does not own its section may be pointed at another.
    void setSection(RDSection* section)
    {
        if (!m_ownsSection)
            m_section = section;
    }
    uint16_t getSectionNumber() const { return m_sectionNumber; }
    void setSectionNumber(uint16_t number) { m_sectionNumber = number; }
    RDSectionOptions& getOptions() const { return *m_options; }
    // Replaces (and deletes) the working options.
    void setOptions(RDSectionOptions* options);
    bool isModified() const { return m_modified != 0; }
    void setModified(bool modified) { m_modified = modified ? 1 : 0; }
    bool ownsSection() const { return m_ownsSection != 0; }
    // The entry lets go of its section without deleting it.
    void releaseSection() { m_ownsSection = 0; }
    // Deletes a section the entry owns; the entry then names none.
    void deleteOwnedSection();

private:
    RDArea* m_area;
    RDSection* m_section;
    uint16_t m_sectionNumber;
    RDSectionOptions* m_options;
    uint16_t m_modified = 0;
    uint16_t m_ownsSection;
};

class RVDetailSectionInfo : public RVSectionInfo {
    DECLARE_DYNAMIC(RVDetailSectionInfo)
public:
    using RVSectionInfo::RVSectionInfo;
    bool isDetailEntry() const override { return true; }
};

// The entries in display order; owns them.
class RVSectionInfoList : public CSObjectArray {
    DECLARE_DYNAMIC(RVSectionInfoList)
public:
    RVSectionInfoList() = default;
    ~RVSectionInfoList() override;
    RVSectionInfo* entry(int32_t index) const;
};
