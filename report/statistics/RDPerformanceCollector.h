#pragma once
// The timings of one report document: per kind of expensive step, the
// longest, shortest and total duration in milliseconds and the number of
// durations counted. Scoped timers (RDPerformanceTimer) record into it.
#include "foundation/containers/CSDWordArray.h"
#include "foundation/object/CSObject.h"
#include "foundation/utilities/CSHiResTimer.h"

class RDPerformanceStatsCategory;
class RDReportDocument;
class RDSubreportObject;

class RDPerformanceCollector : public CSObject {
    DECLARE_DYNAMIC(RDPerformanceCollector)
public:
    // The timing kinds; a kind of KindCount or more is ignored everywhere.
    static constexpr int32_t OpenDocument = 0;
    static constexpr int32_t FormatFirstPage = 1;
    static constexpr int32_t FormatLaterPage = 2;
    static constexpr int32_t FormatPageStart = 3;
    static constexpr int32_t ReadRecords = 4;
    static constexpr int32_t RunQuery = 5;
    static constexpr int32_t FormatSubreportInstance = 6;
    static constexpr int32_t FormatOlapGrid = 7;
    static constexpr int32_t FormatChart = 8;
    static constexpr int32_t KindCount = 9;
    static constexpr uint32_t NoShortest = 0xFFFFFFFF;

    // `document` owns the collector and must outlive it.
    explicit RDPerformanceCollector(RDReportDocument* document);
    RDPerformanceCollector(const RDPerformanceCollector&) = delete;
    RDPerformanceCollector& operator=(const RDPerformanceCollector&) = delete;

    RDReportDocument* getDocument() const { return m_document; }

    // The kind's figures start again: longest, total and count 0, shortest
    // NoShortest.
    void reset(int32_t kind);
    // One duration: longest and shortest follow it, the total grows by it
    // (modulo 2^32) and, with `count`, the count by one. A main report's
    // collector records a subreport instance's duration once more in the
    // collector of that subreport's document.
    void record(int32_t kind, uint32_t milliseconds, bool count, RDSubreportObject* subreport);
    // Takes back one counted duration of the kind.
    void decrementCount(int32_t kind);

    // The figures of a kind; 0 (NoShortest for the shortest) for a kind
    // outside 0..KindCount-1.
    uint32_t getLongest(int32_t kind) const { return figure(m_longest, kind, 0); }
    uint32_t getShortest(int32_t kind) const { return figure(m_shortest, kind, NoShortest); }
    uint32_t getTotal(int32_t kind) const { return figure(m_total, kind, 0); }
    uint32_t getCount(int32_t kind) const { return figure(m_count, kind, 0); }

    // The rows of "Performance Timing" into `category`; 0.
    [[nodiscard]] uint32_t fillTimingItems(RDPerformanceStatsCategory& category) const;

private:
    uint32_t figure(const CSDWordArray& figures, int32_t kind, uint32_t otherwise) const
    {
        return kind >= 0 && kind < figures.getSize() ? figures.getAt(kind) : otherwise;
    }

    // Memory for the nine entries may be missing; every figure is then at rest.
    CSDWordArray m_longest;
    CSDWordArray m_shortest;
    CSDWordArray m_total;
    CSDWordArray m_count;
    RDReportDocument* m_document;
};

// Times its own life and records it in the collector when it ends. The
// kind may change while it runs; the last one is recorded.
class RDPerformanceTimer : public CSObject {
    DECLARE_DYNAMIC(RDPerformanceTimer)
public:
    // With `reset` the kind starts again in the collector first. A null
    // collector makes a timer that records nothing.
    RDPerformanceTimer(RDPerformanceCollector* collector, int32_t kind, bool reset, bool count,
        RDSubreportObject* subreport = nullptr);
    ~RDPerformanceTimer() override;
    RDPerformanceTimer(const RDPerformanceTimer&) = delete;
    RDPerformanceTimer& operator=(const RDPerformanceTimer&) = delete;

    void setKind(int32_t kind) { m_kind = kind; }
    // The collector's figures of the current kind start again.
    void resetKind();

private:
    RDPerformanceCollector* m_collector;
    int32_t m_kind;
    CSHiResTimer m_timer;
    uint16_t m_count;
    RDSubreportObject* m_subreport;
};
