#pragma once
// The order in which a parameter's pick list offers its default values:
// one entry per value text, each new entry inserted before the first held
// entry that the sort method's test places after it.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

#include <vector>

struct RDParameterPicklistEntry {
    RDPromptingVarFieldDefinition::Value value;
    CString description;
};

class RDParameterPicklist {
public:
    // `method` 1 to 6 order (see RDPromptingVarFieldDefinition); any other
    // keeps the order of insertion. `ignoreCase` compares texts without case.
    RDParameterPicklist(int32_t valueType, uint32_t method, bool sortOnDescription, bool ignoreCase);

    // Replaces a held entry with the same value text, then inserts in order.
    void addValue(const RDPromptingVarFieldDefinition::Value& value, const CString& description);
    const std::vector<RDParameterPicklistEntry>& entries() const { return m_entries; }

    // The text a value is known by in the list (and merged by).
    static CString valueText(int32_t valueType, const RDPromptingVarFieldDefinition::Value& value);

private:
    // Whether the held entry goes after the new one.
    bool placesAfter(const RDParameterPicklistEntry& held, const RDParameterPicklistEntry& added) const;
    bool textTest(const RDParameterPicklistEntry& held, const RDParameterPicklistEntry& added) const;
    bool numberTest(const RDParameterPicklistEntry& held, const RDParameterPicklistEntry& added) const;
    bool dateTest(const RDParameterPicklistEntry& held, const RDParameterPicklistEntry& added) const;

    int32_t m_valueType;
    uint32_t m_method;
    bool m_sortOnDescription;
    bool m_ignoreCase;
    std::vector<RDParameterPicklistEntry> m_entries;
};
