#pragma once
// The list that carries parameter sets between the report parameters
// stream and the view states. It owns the sets it still holds: a new owner
// takes a set by clearing its slot.
#include "foundation/containers/CSObArray.h"
#include "report/datasources/ReportParameterSet.h"

class DSReportParametersList : public CSObArray {
    DECLARE_DYNAMIC(DSReportParametersList)
public:
    DSReportParametersList() = default;
    ~DSReportParametersList() override { deleteAll(); }

    ReportParameterSet* getSet(int32_t index) const { return static_cast<ReportParameterSet*>(getAt(index)); }
};
