/*
 * Gathers durations per kind of step and turns them into rows for the statistics display. A timer
 * measures from its construction to its destruction and hands the result to the collector, which
 * updates four parallel arrays indexed by kind. A top-level document's collector passes a
 * subreport's durations on to that subreport's own collector. The rows are later computed from
 * totals and counts alone.
 */
#include "report/statistics/RDPerformanceCollector.h"

#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"
#include "report/statistics/RDPerformanceStatsCategory.h"

IMPLEMENT_DYNAMIC(RDPerformanceCollector, CSObject)
IMPLEMENT_DYNAMIC(RDPerformanceTimer, CSObject)

namespace {

constexpr uint32_t MillisecondsUnit = 26046;
constexpr uint32_t ForAllInstancesNote = 26058;

// The timing rows: their string-table ids.
constexpr uint32_t OpenDocumentRow = 31764;
constexpr uint32_t RunQueryRow = 31765;
constexpr uint32_t ReadRecordsRow = 31766;
constexpr uint32_t FormatFirstPageRow = 31767;
constexpr uint32_t PagesFormattedRow = 31768;
constexpr uint32_t AveragePageTimeRow = 31769;
constexpr uint32_t PageStartsRow = 31770;
constexpr uint32_t AveragePageStartTimeRow = 31771;
constexpr uint32_t SubreportInstancesRow = 26047;
constexpr uint32_t SubreportInstancesTimeRow = 26048;
constexpr uint32_t ChartsRow = 26049;
constexpr uint32_t ChartsTimeRow = 26050;
constexpr uint32_t OlapGridsRow = 26051;
constexpr uint32_t OlapGridsTimeRow = 26052;

// A row of a duration (in "ms") or of a count (without units).
void addRow(RDPerformanceStatsCategory& category, uint32_t nameId, uint32_t value, bool inMilliseconds,
    const CString& note)
{
    // Counts get empty units.
    const CString units = inMilliseconds ? RDPerformanceStatsCategory::resourceText(MillisecondsUnit) : CString();
    category.addRow(nameId, RDPerformanceStatsCategory::unsignedLongText(value), units, note);
}

} // namespace

// All four arrays are sized or all are emptied, so the size of `m_count` can stand for every one
// of them in the range checks. When emptied, the loop does nothing and later recordings are
// ignored.
RDPerformanceCollector::RDPerformanceCollector(RDReportDocument* document) : m_document(document)
{
    const bool sized = m_longest.setSize(KindCount) && m_shortest.setSize(KindCount) && m_total.setSize(KindCount)
        && m_count.setSize(KindCount);
    if (!sized) {
        m_longest.removeAll();
        m_shortest.removeAll();
        m_total.removeAll();
        m_count.removeAll();
    }
    for (int32_t kind = 0; kind < m_count.getSize(); ++kind)
        reset(kind);
}

void RDPerformanceCollector::reset(int32_t kind)
{
    if (kind < 0 || kind >= m_count.getSize())
        return;
    m_longest.elementAt(kind) = 0;
    // The largest value, so that the next duration below it becomes the shortest.
    m_shortest.elementAt(kind) = NoShortest;
    m_total.elementAt(kind) = 0;
    m_count.elementAt(kind) = 0;
}

// After a reset, counted durations of 40 and 25 give longest 40, shortest 25, total 65 and count
// 2.
void RDPerformanceCollector::record(int32_t kind, uint32_t milliseconds, bool count, RDSubreportObject* subreport)
{
    if (kind < 0 || kind >= m_count.getSize())
        return;
    if (milliseconds > m_longest.getAt(kind))
        m_longest.elementAt(kind) = milliseconds;
    if (milliseconds < m_shortest.getAt(kind))
        m_shortest.elementAt(kind) = milliseconds;
    m_total.elementAt(kind) += milliseconds;
    // An uncounted duration still adds to the total, and so raises an average without adding to
    // its divisor.
    if (count)
        ++m_count.elementAt(kind);
    // Only a top-level document's collector forwards, and only when the duration belongs to a
    // subreport object.
    if (!subreport || !m_document || !m_document->isTopLevel())
        return;
    RDReportDocument* subreportDocument = subreport->getSubreportDocument();
    RDPerformanceCollector* other = subreportDocument ? subreportDocument->getPerformanceCollector() : nullptr;
    // Recorded there without the object, so that it goes no further.
    if (other && other != this)
        other->record(kind, milliseconds, count, nullptr);
}

// Only the count changes; the duration stays in the total, the longest and the shortest.
void RDPerformanceCollector::decrementCount(int32_t kind)
{
    if (kind >= 0 && kind < m_count.getSize())
        --m_count.elementAt(kind);
}

// Apart from opening the document and the number of subreport instances, a row appears only when
// its kind was counted, which also keeps the divisions clear of zero. For a document that is not
// top-level, most rows carry the note that they cover all instances.
uint32_t RDPerformanceCollector::fillTimingItems(RDPerformanceStatsCategory& category) const
{
    const bool mainReport = !m_document || m_document->isTopLevel();
    const CString forAll = mainReport ? CString() : RDPerformanceStatsCategory::resourceText(ForAllInstancesNote);
    if (mainReport)
        addRow(category, OpenDocumentRow, getTotal(OpenDocument), true, CString());
    if (getCount(RunQuery) != 0)
        addRow(category, RunQueryRow, getTotal(RunQuery), true, forAll);
    if (getCount(ReadRecords) != 0)
        addRow(category, ReadRecordsRow, getTotal(ReadRecords), true, forAll);
    if (getCount(FormatFirstPage) != 0)
        addRow(category, FormatFirstPageRow, getTotal(FormatFirstPage), true, forAll);
    // First and later pages are timed apart but shown together. A first page of 300 ms and two
    // later ones totalling 200 ms give 3 pages and an average of 500 / 3 = 166, the fraction
    // dropped.
    const uint32_t pages = getCount(FormatFirstPage) + getCount(FormatLaterPage);
    if (pages != 0) {
        addRow(category, PagesFormattedRow, pages, false, forAll);
        addRow(category, AveragePageTimeRow, (getTotal(FormatFirstPage) + getTotal(FormatLaterPage)) / pages, true,
            forAll);
    }
    const uint32_t pageStarts = getCount(FormatPageStart);
    if (pageStarts != 0) {
        // The first page's start needs no formatting, yet counts as one.
        addRow(category, PageStartsRow, pageStarts + 1, false, CString());
        // Divides by the starts that were timed, not by the number shown: 4 timed starts totalling
        // 80 ms are shown as 5 starts with an average of 20.
        addRow(category, AveragePageStartTimeRow, getTotal(FormatPageStart) / pageStarts, true, forAll);
    }
    // The number of instances is shown even when 0, the time only when there were some.
    if (!mainReport) {
        const uint32_t instances = getCount(FormatSubreportInstance);
        addRow(category, SubreportInstancesRow, instances, false, CString());
        if (instances != 0)
            addRow(category, SubreportInstancesTimeRow, getTotal(FormatSubreportInstance), true, CString());
    }
    if (getCount(FormatChart) != 0) {
        addRow(category, ChartsRow, getCount(FormatChart), false, forAll);
        addRow(category, ChartsTimeRow, getTotal(FormatChart), true, forAll);
    }
    if (getCount(FormatOlapGrid) != 0) {
        addRow(category, OlapGridsRow, getCount(FormatOlapGrid), false, forAll);
        addRow(category, OlapGridsTimeRow, getTotal(FormatOlapGrid), true, forAll);
    }
    return 0;
}

RDPerformanceTimer::RDPerformanceTimer(RDPerformanceCollector* collector, int32_t kind, bool reset, bool count,
    RDSubreportObject* subreport)
    : m_collector(collector), m_kind(kind), m_count(count ? 1 : 0), m_subreport(subreport)
{
    if (reset)
        resetKind();
    // Started last, so that the reset above is not part of the measured time.
    m_timer.restart();
}

// Uses the kind as it stands now, so a change made while the timer ran decides where the whole
// duration goes. The collector and the subreport object must still exist at this point.
RDPerformanceTimer::~RDPerformanceTimer()
{
    if (m_collector)
        m_collector->record(m_kind, m_timer.elapsedMilliseconds(), m_count != 0, m_subreport);
}

// Clears the collector's figures only; the running clock is not restarted, so the time already
// elapsed is still recorded at the end.
void RDPerformanceTimer::resetKind()
{
    if (m_collector)
        m_collector->reset(m_kind);
}
