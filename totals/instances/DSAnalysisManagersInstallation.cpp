#include "totals/instances/DSAnalysisManagersInstallation.h"

#include "foundation/object/InstalledMaker.h"
#include "report/document/RDReportDocument.h"
#include "totals/crosstab/DSValueGridManager.h"
#include "totals/instances/DSGridManager.h"
#include "totals/instances/DSObjectInstanceManager.h"

#include <new>

namespace {

InstalledMaker<DSAnalysisHostMaker> installedHostMaker;

DSAnalysisManagers makeManagers(RDReportDocument* document)
{
    DSAnalysisManagers managers;
    DSAnalysisHostMaker hostMaker = installedHostMaker.get();
    std::shared_ptr<DSAnalysisInstanceHost> host = hostMaker && document ? hostMaker(document) : nullptr;
    if (!host)
        return managers;
    auto instances = std::unique_ptr<DSObjectInstanceManager>(new (std::nothrow) DSObjectInstanceManager(*document, *host));
    auto grids = std::unique_ptr<DSGridManager>(new (std::nothrow) DSGridManager(*document, *host));
    if (!instances || !grids)
        return managers;
    instances->holdHost(host);
    grids->holdHost(host);
    managers.instances = std::move(instances);
    managers.grids = std::move(grids);
    if (const DSGridStreamContext* context = host->getGridStreamContext()) {
        auto crossTabs = std::unique_ptr<DSCrossTabGridManager>(new (std::nothrow) DSCrossTabGridManager(*document, *context));
        if (crossTabs) {
            crossTabs->holdOwner(host);
            managers.crossTabGrids = std::move(crossTabs);
        }
    }
    return managers;
}

} // namespace

DSAnalysisHostMaker InstallDSAnalysisManagers(DSAnalysisHostMaker hostMaker)
{
    DSDataSourceManager::setAnalysisManagersMaker(hostMaker ? &makeManagers : nullptr);
    return installedHostMaker.exchange(hostMaker);
}
