#pragma once
// The (group name, group value) pairs that describe one cell of a value
// grid: the row's groups from the innermost out, then the column's. Each
// value is held with one use. The OLAP form answers its default value (the
// grid's undefined value) for a name it does not hold.
#include "data/values/DSDataValueList.h"
#include "foundation/containers/CSStringArray.h"

#include <memory>

class DSDataValue;
class DSGridGroup;
class DSGridObjectView;
class DSValueGrid;

class PFFormattedGroupValueList : public CSObject {
    DECLARE_DYNAMIC(PFFormattedGroupValueList)
public:
    PFFormattedGroupValueList() = default;
    ~PFFormattedGroupValueList() override;
    PFFormattedGroupValueList(const PFFormattedGroupValueList&) = delete;
    PFFormattedGroupValueList& operator=(const PFFormattedGroupValueList&) = delete;

    // The value of the first entry named `name` ignoring case; none.
    virtual DSDataValue* findValue(const CString& name) const;
    // Adds a use of `value`; false (nothing kept) when the list cannot grow.
    bool append(const CString& name, DSDataValue* value);
    int32_t getSize() const { return m_names.getSize(); }
    const CString& getName(int32_t index) const { return m_names.getAt(index); }
    DSDataValue* getValue(int32_t index) const { return m_values.getAt(index); }

private:
    CSStringArray m_names;
    DSDataValueList m_values;
};

class PFFormattedOlapGroupValueList : public PFFormattedGroupValueList {
    DECLARE_DYNAMIC(PFFormattedOlapGroupValueList)
public:
    // Holds one use of `defaultValue` (may be none).
    explicit PFFormattedOlapGroupValueList(DSDataValue* defaultValue);
    ~PFFormattedOlapGroupValueList() override;

    DSDataValue* findValue(const CString& name) const override;

private:
    DSDataValue* m_defaultValue;
};

// The list of a crossing: for an OLAP grid object the OLAP form with the
// grid's undefined value; none when it cannot be made.
std::unique_ptr<PFFormattedGroupValueList> CreateGroupValueList(const DSGridGroup* rowGroup,
    const DSGridGroup* columnGroup, const DSGridObjectView& gridObject, const DSValueGrid& grid);
