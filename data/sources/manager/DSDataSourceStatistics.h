#pragma once
// The data layer's performance statistics categories: "Saved Data" (what
// the manager's first data source keeps), "Processing" (how that data
// source's records were read: what the server did, what the engine did,
// the group tree the totaller built and the records read and selected)
// and "Latest Report Changes" (the aspects of the report the last check
// found changed). The manager collects the first; its first data source
// the other two (DSEngineDataSourceManager::collectPerformanceStats).
#include "data/state/DSStateChange.h"
#include "report/statistics/RDPerformanceStatsCategory.h"

class DSDataSource;
class DSEngineDataSourceManager;

class RDSavedDataPerformanceStats : public RDPerformanceStatsCategory {
    DECLARE_DYNAMIC(RDSavedDataPerformanceStats)
public:
    static constexpr uint32_t NameId = 25931;

    RDSavedDataPerformanceStats(RDReportDocument* document, DSEngineDataSourceManager* manager);

    // The data sources, then of the first: whether its saved data is in
    // Unicode, its records in all and selected, the record parts' lengths
    // and the bytes of its saved records and memo values. 14596 without a
    // data source or without its report state (the rows before it stay).
    [[nodiscard]] uint32_t collect() override;

private:
    DSEngineDataSourceManager* m_manager;
};

class RDProcessingPerformanceStats : public RDPerformanceStatsCategory {
    DECLARE_DYNAMIC(RDProcessingPerformanceStats)
public:
    static constexpr uint32_t NameId = 25948;
    // The rows of the records the pass read and selected.
    static constexpr uint32_t RecordsReadId = 25942;
    static constexpr uint32_t RecordsSelectedId = 25943;
    static constexpr uint32_t ForAllInstancesId = 26058;

    RDProcessingPerformanceStats(RDReportDocument* document, DSDataSource* dataSource,
        RDPerformanceCollector* collector);

    // What the server did (grouping, sorting, record selection), whether
    // two passes and the total page count are needed, the group tree's
    // nodes, summary values and size and whether it was built while
    // reading, then the records read and selected; 0.
    [[nodiscard]] uint32_t collect() override;

private:
    DSDataSource* m_dataSource;
};

class RDChangeInfoStats : public RDPerformanceStatsCategory {
    DECLARE_DYNAMIC(RDChangeInfoStats)
public:
    static constexpr uint32_t NameId = 25954;
    static constexpr uint32_t ChangedId = 25975;

    // Keeps a copy of `change`.
    RDChangeInfoStats(RDReportDocument* document, const DSStateChange& change);

    // A "Changed" row for each aspect the change holds, in a fixed order; 0.
    [[nodiscard]] uint32_t collect() override;

    // The aspects in their rows' order: the word of the change and the
    // row's name.
    struct Aspect {
        DSStateChange::Word word;
        uint32_t nameId;
    };
    static const Aspect Aspects[17];

private:
    DSStateChange m_change;
};
