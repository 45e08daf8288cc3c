#pragma once
// The totaller of a detail-data grid: a chart or grid computed from the
// records of a group, described by its analysis object (its summaries at
// level 0 and at every level, one level per grouping of its definition, the sort fields of
// its two sort lists). Every summary is folded from records. The info
// watches the object: when it goes away (hint 2) the info forgets it, and
// when its summaries change (hint 2006) each level-0 info whose summary is
// no longer the object's is replaced by one of the object's.
#include "totals/tree/DSTotallerInfo.h"

#include <functional>
#include <vector>

class CSObjectWithDependencies;
class RDGroupOptions;

class DSDetailTotallerInfo final : public DSTotallerInfo {
public:
    static constexpr int32_t SummariesChangedHint = 2006;

    struct Description {
        // The analysis object, watched while the info lives.
        CSObjectWithDependencies* object = nullptr;
        std::vector<RDSummaryFieldDefinition*> summaries;
        std::vector<const RDGroupOptions*> groupings;
        // Both sort lists of the definition, in order.
        std::vector<RDSortField*> sortFields;
        DSStringCompareRoutine compareRoutine = nullptr;
        uintptr_t compareContext = 0;
        // The object's summaries as they are when they change.
        std::function<std::vector<RDSummaryFieldDefinition*>()> currentSummaries;
    };

    // The info for `description` with its first use; on failure none.
    [[nodiscard]] static uint32_t create(const Description& description, DSDetailTotallerInfo*& made);

    bool isDetailTotallerInfo() const override { return true; }
    CSObjectWithDependencies* getAnalysisObject() const { return m_object; }
    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    DSDetailTotallerInfo() : DSTotallerInfo(false, false, 0) {}
    ~DSDetailTotallerInfo() override;
    void refreshSummaries();

    CSObjectWithDependencies* m_object = nullptr;
    std::function<std::vector<RDSummaryFieldDefinition*>()> m_currentSummaries;
};
