#pragma once
// The entry of one row or column group in the cross-tab expert's lists: a
// private copy of the group's options, the group's background colour and
// its alias. Its text is the group field's formula name, given by the
// creator.
#include "fields/lists/VFieldListItem.h"
#include "report/sections/RDGroupOptions.h"

#include <cstdint>

class VCrossTabGroupItem : public VFieldListItem {
    DECLARE_DYNAMIC(VCrossTabGroupItem)
public:
    VCrossTabGroupItem(const CString& text, const RDGroupOptions& groupOptions, uint32_t backgroundColour,
        const CString& alias, uint32_t extra);

    RDGroupOptions& getGroupOptions() { return m_groupOptions; }
    const RDGroupOptions& getGroupOptions() const { return m_groupOptions; }
    uint32_t getBackgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(uint32_t colour) { m_backgroundColour = colour; }
    const CString& getAlias() const { return m_alias; }
    void setAlias(const CString& alias) { m_alias = alias; }
    uint32_t getExtra() const { return m_extra; }

    // The field of the group options.
    RDFieldDefinition* getFieldDefinition(bool create) override;
    int32_t getValueType() const override;
    bool isCrossTabGroupItem() const override { return true; }

private:
    RDGroupOptions m_groupOptions;
    uint32_t m_backgroundColour;
    CString m_alias;
    // Carried for the creator; the expert always passes 0.
    uint32_t m_extra;
};
