#pragma once
// The report state's query set-up when the check for changes rebuilds its
// database items: the server lists anew, then whether the server sorts the
// records and whether it applies the record selection, kept in the state
// for the reading pass (and the two-pass decision). A report without a
// database interface of the engine has neither done on the server.
#include "data/state/DSCheckServices.h"

class DBDataInterface;
class DSSelectionFactory;
class DSServerCapabilities;
class RDReportDefinition;

// Decides for `state` (whose report must be `definition`) whether the
// server sorts the records and applies the record selection, with what
// `server` can do and `rangeCount` group-level ranges, and keeps both in
// the state; the server-lists-stale word is cleared. A server that cannot
// be asked does neither (its failure is not the check's); a status for a
// level that is no group (14596) or memory running out.
[[nodiscard]] uint32_t DecideServerWork(DSReportState& state, RDReportDefinition& definition,
    DSServerCapabilities& server, DSSelectionFactory& factory, int32_t rangeCount);

class DSQueryCheckServices : public DSCheckServices {
public:
    [[nodiscard]] uint32_t refreshServerLists(DSReportState& state) override;
    [[nodiscard]] uint32_t decideServerWork(DSReportState& state) override;

    // The report's database interface of the engine; null for none.
    static DBDataInterface* databaseInterfaceOf(const RDReportDefinition* definition);
    // The number of group-level ranges the document's data-source manager
    // holds (one when it holds none).
    static int32_t groupLevelRangeCountOf(const RDReportDefinition& definition);
};
