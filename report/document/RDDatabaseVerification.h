#pragma once
// The report document's verification of its database: the order in which
// a report definition and then its subreports are brought back in line
// with the database behind them, inside one structure change each, and how
// failures, cancellations and changes reach the document. The database
// work itself is the data interface's.
#include "foundation/errors/CSErrorInfo.h"

#include <cstdint>

class RDReportDefinition;

struct RDDatabaseVerifyRequest {
    // No "up to date" message.
    bool silent = false;
    // The connections are logged off first and opened anew.
    bool reconnect = false;
    // The stored procedures' parameters are asked about when the report's
    // options (or a pending verification) want it.
    bool checkStoredProcedures = false;
    // The document is marked modified when the verification changed the
    // report.
    bool markModified = true;
};

struct RDDatabaseVerifyResult {
    bool cancelled = false;
    // The error chain of the first cancellation: a logon that gave up
    // keeps there, as the cancel's cause, why its connection failed.
    CSErrorInfoRef cancellation;
    // The report (or a subreport) changed.
    bool changed = false;
    // The first failure that was not a cancellation; 0 when none.
    uint32_t failure = 0;
    // Its error chain, which says why (a logon the database refused).
    CSErrorInfoRef failureReason;
    // The report's saved data no longer fitted it: the data sources were
    // invalidated for regeneration and the view states dropped.
    bool savedDataDropped = false;
};

// Verifies `definition`, then each of its subreports silently. Failures
// other than cancellations go to the document's error report; the
// structure change is always ended. A report that changed has its
// document's data sources invalidated. A report without tables shows "The
// database is up to date." unless silent and changes nothing.
RDDatabaseVerifyResult VerifyReportDatabase(RDReportDefinition& definition, const RDDatabaseVerifyRequest& request);
