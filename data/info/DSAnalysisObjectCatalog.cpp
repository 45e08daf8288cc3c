/*
 * Holds the process-wide catalog pointer, which is not owned and stays null until one is
 * installed, and the defaults for analysis objects without layers.
 */
#include "data/info/DSAnalysisObjectCatalog.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <atomic>

namespace {

std::atomic<const DSAnalysisObjectCatalog*> g_analysisCatalog{nullptr};

} // namespace

const std::vector<const DSAnalysisLayer*>& DSAnalysisObjectSource::getLayers() const
{
    // Static because callers get a reference that must outlive the call.
    static const std::vector<const DSAnalysisLayer*> none;
    return none;
}

uint32_t DSAnalysisObjectSource::loadLayer(CSRecordArchive&, DSAnalysisLayer*& outLayer)
{
    outLayer = nullptr;
    return ReportError(Status::NotSupported);
}

void SetAnalysisObjectCatalog(const DSAnalysisObjectCatalog* catalog)
{
    g_analysisCatalog.store(catalog);
}

const DSAnalysisObjectCatalog* GetAnalysisObjectCatalog()
{
    return g_analysisCatalog.load();
}
