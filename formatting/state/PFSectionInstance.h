#pragma once
// The instance of a section the page loop is formatting now: the section,
// whether it is a group header placed again at the top of a page, and its
// group context, which tells whether the instance opens or closes its
// group. It lives only while the instance is formatted; routers hand it to
// whoever asks during that time (a section's Format handler).
#include <cstdint>

class RDSection;

// Whether the record of an instance opens or closes the instance's group
// (for details the innermost group, for the report sections the report).
struct PFGroupContext {
    uint16_t startOfGroup = 0;
    uint16_t endOfGroup = 0;
};

class PFSectionInstance {
public:
    PFSectionInstance(RDSection* section, bool repeatedGroupHeader, const PFGroupContext& groupContext)
        : m_section(section), m_repeatedGroupHeader(repeatedGroupHeader), m_groupContext(groupContext)
    {
    }
    virtual ~PFSectionInstance() = default;

    virtual bool isRepeatedGroupHeader() const { return m_repeatedGroupHeader; }
    const PFGroupContext& getGroupContext() const { return m_groupContext; }
    RDSection* getSection() const { return m_section; }

private:
    RDSection* m_section;
    bool m_repeatedGroupHeader;
    PFGroupContext m_groupContext;
};
