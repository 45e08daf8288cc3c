#pragma once
// The report state's query set-up when the check for changes rebuilds its
// database items: the server lists anew, then whether the server sorts the
// records and whether it applies the record selection, kept in the state
// for the reading pass (and the two-pass decision). A report without a
// database interface of the engine has neither done on the server.
#include "data/state/DSCheckServices.h"

class DBDataInterface;
class RDReportDefinition;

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
