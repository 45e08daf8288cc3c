/*
 * Builds the instance, grid and cross-tab grid managers of a report document around one shared
 * host. InstallDSAnalysisManagers keeps the host maker and registers makeManagers, which asks that
 * maker for a host and hands back the managers made with it. The managers share ownership of the
 * host, so it stays alive until the last of them lets go.
 */
#include "totals/instances/DSAnalysisManagersInstallation.h"

#include "foundation/object/InstalledMaker.h"
#include "report/document/RDReportDocument.h"
#include "totals/crosstab/DSReportGridStreamContext.h"
#include "totals/crosstab/DSValueGridManager.h"
#include "totals/instances/DSGridManager.h"
#include "totals/instances/DSObjectInstanceManager.h"

#include <memory>
#include <new>
#include <utility>

namespace {

InstalledMaker<DSAnalysisHostMaker> installedHostMaker;

// The report's grid stream context with the host it goes with.
struct ReportContextOwner {
    ReportContextOwner(std::shared_ptr<DSAnalysisInstanceHost> kept, const RDReportDocument& document)
        : host(std::move(kept)), context(document)
    {
    }
    // Kept beside the context so that one owner pointer, held by the cross-tab manager, keeps both
    // alive.
    std::shared_ptr<DSAnalysisInstanceHost> host;
    DSReportGridStreamContext context;
};

DSAnalysisManagers makeManagers(RDReportDocument* document)
{
    DSAnalysisManagers managers;
    DSAnalysisHostMaker hostMaker = installedHostMaker.get();
    std::shared_ptr<DSAnalysisInstanceHost> host = hostMaker && document ? hostMaker(document) : nullptr;
    if (!host)
        return managers;
    // These two come as a pair: when either allocation fails, the result holds no manager.
    auto instances = std::unique_ptr<DSObjectInstanceManager>(new (std::nothrow) DSObjectInstanceManager(*document, *host));
    auto grids = std::unique_ptr<DSGridManager>(new (std::nothrow) DSGridManager(*document, *host));
    if (!instances || !grids)
        return managers;
    instances->holdHost(host);
    grids->holdHost(host);
    managers.instances = std::move(instances);
    managers.grids = std::move(grids);
    // The host may name the saved grids' fields itself; else the report's
    // own field manager and cross-tab list do.
    std::shared_ptr<const void> owner = host;
    const DSGridStreamContext* context = host->getGridStreamContext();
    if (!context) {
        auto own = std::shared_ptr<ReportContextOwner>(new (std::nothrow) ReportContextOwner{host, *document});
        if (!own)
            return managers;
        // The context lies inside the heap object, so this pointer stays good when `own` moves
        // into `owner`.
        context = &own->context;
        owner = std::move(own);
    }
    // A failure from here on costs the cross-tab grids only; the other two managers are already in
    // the result.
    auto crossTabs = std::unique_ptr<DSCrossTabGridManager>(new (std::nothrow) DSCrossTabGridManager(*document, *context));
    if (crossTabs) {
        crossTabs->holdOwner(std::move(owner));
        managers.crossTabGrids = std::move(crossTabs);
    }
    return managers;
}

} // namespace

DSAnalysisHostMaker InstallDSAnalysisManagers(DSAnalysisHostMaker hostMaker)
{
    DSDataSourceManager::setAnalysisManagersMaker(hostMaker ? &makeManagers : nullptr);
    return installedHostMaker.exchange(hostMaker);
}
