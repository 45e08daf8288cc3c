#pragma once
// One row of the performance statistics: item, value, units and note, four
// texts ready for display (units and note empty where a row has none), and
// the rows of one category in the order they were added.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

class RDPerformanceStatsItem : public CSObject {
    DECLARE_DYNAMIC(RDPerformanceStatsItem)
public:
    RDPerformanceStatsItem(const CString& name, const CString& value, const CString& units, const CString& note)
        : m_name(name), m_value(value), m_units(units), m_note(note)
    {
    }

    const CString& getName() const { return m_name; }
    const CString& getValue() const { return m_value; }
    const CString& getUnits() const { return m_units; }
    const CString& getNote() const { return m_note; }

private:
    CString m_name;
    CString m_value;
    CString m_units;
    CString m_note;
};

// Owns its items: they are deleted with the list.
class RDPerformanceStatsItemList : public CSObjectArray {
    DECLARE_DYNAMIC(RDPerformanceStatsItemList)
public:
    RDPerformanceStatsItemList() = default;
    ~RDPerformanceStatsItemList() override { deleteAll(); }

    // Unchecked: the index must be valid.
    const RDPerformanceStatsItem* item(int32_t index) const
    {
        return static_cast<const RDPerformanceStatsItem*>(getAt(index));
    }
};
