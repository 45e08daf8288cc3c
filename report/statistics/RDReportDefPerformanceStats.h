#pragma once
// The performance statistics categories that the report structure itself
// fills: "Report Definition" (what the definition holds) and "Performance
// Timing" (the document's collector). The data layer adds "Saved Data",
// "Processing" and "Latest Report Changes" through its data-source manager.
#include "report/statistics/RDPerformanceStatsCategory.h"

class RDReportDefPerformanceStats : public RDPerformanceStatsCategory {
    DECLARE_DYNAMIC(RDReportDefPerformanceStats)
public:
    static constexpr uint32_t NameId = 25978;

    explicit RDReportDefPerformanceStats(RDReportDocument* document);

    // Counts of fields (with notes of how many are in use), formulas by
    // when they are evaluated, the user function libraries in use, the
    // subreport, OLAP grid and chart objects, whether "Page N of M" is used
    // and the file format; 0.
    [[nodiscard]] uint32_t collect() override;
};

class RDTimingPerformanceStats : public RDPerformanceStatsCategory {
    DECLARE_DYNAMIC(RDTimingPerformanceStats)
public:
    static constexpr uint32_t NameId = 31763;

    RDTimingPerformanceStats(RDReportDocument* document, RDPerformanceCollector* collector);

    // The collector's rows (RDPerformanceCollector::fillTimingItems).
    [[nodiscard]] uint32_t collect() override;
};
