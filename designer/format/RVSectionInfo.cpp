/*
 * Decides what kind of entry the working options describe and manages what an entry owns. The
 * options are deleted with the entry, the section only while the ownership flag is set. The three
 * kinds exclude one another because joined is tested first, then section, and area is what
 * remains.
 */
#include "designer/format/RVSectionInfo.h"

#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

IMPLEMENT_DYNAMIC(RVSectionInfo, CSObject)
IMPLEMENT_DYNAMIC(RVDetailSectionInfo, RVSectionInfo)
IMPLEMENT_DYNAMIC(RVSectionInfoList, CSObjectArray)

RVSectionInfo::RVSectionInfo(RDArea* area, RDSection* section, uint16_t sectionNumber,
    RDSectionOptions* workingOptions, bool ownsSection)
    : m_area(area), m_section(section), m_sectionNumber(sectionNumber), m_options(workingOptions),
      m_ownsSection(ownsSection ? 1 : 0)
{
}

RVSectionInfo::~RVSectionInfo()
{
    delete m_options;
    if (m_ownsSection)
        delete m_section;
}

bool RVSectionInfo::isAreaEntry() const
{
    return !isSectionEntry() && !isJoinedEntry();
}

bool RVSectionInfo::isSectionEntry() const
{
    return !isJoinedEntry() && m_options->isSectionOptions != 0;
}

bool RVSectionInfo::isJoinedEntry() const
{
    return m_options->isUnionOptions();
}

bool RVSectionInfo::isReadOnly() const
{
    return m_options->isReadOnly();
}

bool RVSectionInfo::isAreaReadOnly() const
{
    return m_options->isAreaReadOnly();
}

void RVSectionInfo::deleteOwnedSection()
{
    if (!m_ownsSection)
        return;
    // Clearing both the pointer and the flag keeps the destructor from deleting the section again.
    delete m_section;
    m_section = nullptr;
    m_ownsSection = 0;
}

void RVSectionInfo::setOptions(RDSectionOptions* options)
{
    // Handing back the options already held must not delete them.
    if (options == m_options)
        return;
    delete m_options;
    m_options = options;
}

RVSectionInfoList::~RVSectionInfoList()
{
    for (int32_t i = 0; i < getSize(); ++i)
        delete getAt(i);
}

// An index outside the list gives null, so callers can pass a list position unchecked but must
// test the result.
RVSectionInfo* RVSectionInfoList::entry(int32_t index) const
{
    return index >= 0 && index < getSize() ? static_cast<RVSectionInfo*>(getAt(index)) : nullptr;
}
