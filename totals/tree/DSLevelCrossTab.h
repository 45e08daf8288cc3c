#pragma once
// The cross-tabs placed in a group's header or footer are totalled by the
// group itself while the first pass reads its records: each group keeps one
// cross-tab totaller per cross-tab of its level, fed the group's records
// and turned into the group's grid when the group closes. The cross-tab
// layer, above this one, makes those totallers and says which report
// objects are cross-tabs and what they total; both are installed.
#include "totals/tree/DSCrossTabTotallerInfo.h"

#include <cstdint>
#include <memory>

class CSObject;
class DSCrossTabGrid;
class DSRecord;
class DSTotaller;
class RDReportObject;

class DSLevelCrossTab {
public:
    virtual ~DSLevelCrossTab() = default;
    virtual const DSCrossTabTotallerInfo& getInfo() const = 0;
    [[nodiscard]] virtual uint32_t accumulateRecord(DSRecord& record) = 0;
    // The group closed: the totals become the group's grid.
    [[nodiscard]] virtual uint32_t finishCrossTab() = 0;
    // The grid once finished (the totaller keeps it); none before.
    virtual DSCrossTabGrid* getFinishedGrid() const = 0;
    // The same grid as the data source hands it to formatting.
    virtual CSObject* getFinishedGridObject() const = 0;
};

// Makes and initializes the totaller of `info` for a group of `owner`.
using DSLevelCrossTabMaker = uint32_t (*)(const DSCrossTabTotallerInfo& info, DSTotaller& owner,
    std::unique_ptr<DSLevelCrossTab>& made);
// Returns the previous maker; none makes no cross-tab totallers (a level
// listing cross-tabs then fails with 30341, cause 14596).
DSLevelCrossTabMaker SetDSLevelCrossTabMaker(DSLevelCrossTabMaker maker);
[[nodiscard]] uint32_t MakeLevelCrossTab(const DSCrossTabTotallerInfo& info, DSTotaller& owner,
    std::unique_ptr<DSLevelCrossTab>& made);

// Whether `object` is a cross-tab that groups rows or columns and, when it
// is, what it totals (its group options stay the object's).
using DSCrossTabDescriber = bool (*)(RDReportObject& object, DSCrossTabTotallerInfo::Description& description);
// Returns the previous describer; none lists no cross-tabs.
DSCrossTabDescriber SetDSCrossTabDescriber(DSCrossTabDescriber describer);
bool DescribeCrossTab(RDReportObject& object, DSCrossTabTotallerInfo::Description& description);
