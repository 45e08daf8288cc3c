#pragma once
// What the OLAP filter code hands the parameter definition dialog: the kind
// of request, the filter's reference, and the parameter value sets it
// offers (which it owns). The dialog hands the chosen set's values back
// through acceptPickList.
#include "designer/database/CPromptFieldValues.h"

#include <memory>
#include <vector>

class VOLAPFilterInfo {
public:
    static constexpr int32_t NewParameterKind = 1;
    static constexpr int32_t ExistingParameterKind = 2;
    static constexpr int32_t LinkKind = 5;

    explicit VOLAPFilterInfo(int32_t kind = NewParameterKind, const CString& reference = CString());
    virtual ~VOLAPFilterInfo();
    VOLAPFilterInfo(const VOLAPFilterInfo&) = delete;
    VOLAPFilterInfo& operator=(const VOLAPFilterInfo&) = delete;

    int32_t getKind() const { return m_kind; }
    // Empty: a new parameter starts with multiple values allowed.
    const CString& getReference() const { return m_reference; }

    // Appends a set the information then owns; false (the set deleted) without memory.
    bool addValueSet(std::unique_ptr<CPromptFieldValues> values);
    // A copy of the list of sets (the pointers; the sets stay here).
    CPromptFieldValuesList getValueSets() const { return CPromptFieldValuesList(m_valueSets); }

    // Takes the values chosen for the filter; 0 when they are accepted.
    virtual uint32_t acceptPickList(const CPickList& values);
    // The values last accepted.
    const CPickList& getAcceptedValues() const { return m_accepted; }

private:
    int32_t m_kind;
    CString m_reference;
    CPromptFieldValuesList m_valueSets;
    CPickList m_accepted;
};
