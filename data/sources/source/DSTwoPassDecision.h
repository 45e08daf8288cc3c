#pragma once
// Whether a data source must read all its records before it hands the
// first one to the formatter: records that must first be sorted, filtered
// or given their formula values cannot be formatted as they are read. The
// decision and its reasons are traced on the diagnostic log under
// "Determine if two passes needed", each entry keyed "Two passes are
// needed" or "Two passes are NOT needed" with the reason as its value.
//
// The decision reads the data source's state and its report state only
// through the facts below, so that each data source kind fills them from
// what it holds.
#include <cstdint>
#include <utility>
#include <vector>

class CSLog;
class DSReportState;

struct DSTwoPassFacts {
    // The report state's own finding, made by its check for changes.
    bool reportStateNeedsTwoPasses = false;
    bool hasDataSourceManager = true;
    bool usesDummyValues = false;
    // The report's record sort fields (groups included).
    int32_t sortFieldCount = 0;
    // The records come from the server in the order the report needs.
    bool recordsPreSorted = false;
    // What the saved records are worth.
    bool savedRecordsValid = false;
    uint32_t savedRecordCount = 0;
    bool sortValid = false;
    bool previousSavedRecordsUsable = false;
    bool resultsValid = false;
    bool recordsConverted = false;
    // The look-ahead level the data source goes by (with or without
    // placeholders, as it chooses).
    uint16_t lookAheadLevel = 0;
    bool formulasValid = false;
    bool filterValid = false;
    bool totallerValid = false;
    // The data source reads through a master that shares its data.
    bool sharesMastersData = false;
    // The data view's sort order is the saved records' physical order.
    bool sortMatchesPhysicalOrder = false;

    // The report state's part: its finding, its sort keys, whether the
    // server sorts and its look-ahead level (with `withPlaceholders` the
    // level that counts placeholders).
    void takeReportState(const DSReportState& state, bool withPlaceholders);
};

struct DSTwoPassDecision {
    bool twoPassesNeeded = false;
    // Set when the filter is to be built in a pass of its own over valid
    // saved records; never cleared here.
    bool buildFilterInSeparatePass = false;
    // The entries written, in their order (key, reason).
    std::vector<std::pair<const char16_t*, const char16_t*>> entries;
};

namespace TwoPassTexts {
inline constexpr const char16_t* Operation = u"Determine if two passes needed";
inline constexpr const char16_t* Needed = u"Two passes are needed";
inline constexpr const char16_t* NotNeeded = u"Two passes are NOT needed";
inline constexpr const char16_t* DummyValues = u"Using dummy values";
inline constexpr const char16_t* Sorting = u"Records require sorting, but are not pre-sorted";
inline constexpr const char16_t* FilterInSeparatePass = u"Building filter in separate pass already";
inline constexpr const char16_t* Unknown = u"Don't know why";
inline constexpr const char16_t* PhysicalOrder = u"Sort order matches physical order";
inline constexpr const char16_t* StateRequires = u"Report state requires two passes";
inline constexpr const char16_t* NothingForces = u"Nothing forces us to use two passes";
} // namespace TwoPassTexts

// Decides from `facts`; `decision` comes in with the data source's flags
// (its build-filter flag is kept unless the decision sets it) and leaves
// with the outcome. Traces into `log` (none: the system's diagnostic log).
void DecideTwoPasses(const DSTwoPassFacts& facts, DSTwoPassDecision& decision, CSLog* log = nullptr);
