#pragma once
// Parameter value sets: a named bundle of default values and prompting
// options that the parameter definition dialog applies to a new parameter
// in one step, and the list of them that the OLAP filter information keeps.
#include "data/parameters/CPickList.h"
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CPromptFieldValues : public CSObject {
    DECLARE_DYNAMIC(CPromptFieldValues)
public:
    CPromptFieldValues() = default;
    CPromptFieldValues(const CPromptFieldValues&) = delete;
    CPromptFieldValues& operator=(const CPromptFieldValues&) = delete;
    ~CPromptFieldValues() override;

    // The name, the five flags and the pick list (options and values) of `source`.
    void assign(const CPromptFieldValues& source);

    CString getName() const { return m_name; }
    void setName(const CString& name) { m_name = name; }
    CPickList& getPickList() { return m_pickList; }
    const CPickList& getPickList() const { return m_pickList; }

    int16_t m_allowEditing = 1;
    int16_t m_multipleValues = 0;
    int16_t m_discrete = 1;
    int16_t m_range = 0;
    int16_t m_discreteAndRange = 0;

private:
    CString m_name;
    CPickList m_pickList;
};

// An array of value-set pointers that never owns them: the sets belong to
// the filter information, and a copy copies the pointers only.
class CPromptFieldValuesListBase : public CSObjectArray {
    DECLARE_DYNAMIC(CPromptFieldValuesListBase)
public:
    CPromptFieldValuesListBase(int32_t initialSize = 0, int32_t growBy = 0) : CSObjectArray(initialSize, growBy) { }
    // The pointers of `other`; an allocation failure leaves the list empty.
    CPromptFieldValuesListBase(const CPromptFieldValuesListBase& other);

    CPromptFieldValues* valuesAt(int32_t index) const { return static_cast<CPromptFieldValues*>(getAt(index)); }
};

class CPromptFieldValuesList : public CPromptFieldValuesListBase {
    DECLARE_DYNAMIC(CPromptFieldValuesList)
public:
    using CPromptFieldValuesListBase::CPromptFieldValuesListBase;
    CPromptFieldValuesList(const CPromptFieldValuesList& other) = default;

    // The first set named exactly `name` assigned to `found`; false when none is.
    bool findByName(const CString& name, CPromptFieldValues& found) const;
};
