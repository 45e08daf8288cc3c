#pragma once
// Puts the instance and grid managers under every report document's
// data-source manager: each document gets both on first request, sharing
// the host that `hostMaker` makes for it (the analysis layer's face of the
// document's objects). A null host maker, or one that makes no host for a
// document, gives no managers.
#include "report/datasources/DSDataSourceManager.h"
#include "totals/instances/DSAnalysisInstanceHost.h"

#include <memory>

using DSAnalysisHostMaker = std::shared_ptr<DSAnalysisInstanceHost> (*)(RDReportDocument* document);

// Returns the previous host maker.
DSAnalysisHostMaker InstallDSAnalysisManagers(DSAnalysisHostMaker hostMaker);
