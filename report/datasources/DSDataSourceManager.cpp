/*
 * Makes the document's manager through the installed maker or falls back to this class, and builds
 * the instance, grid and cross-tab managers together on first request. The loading, storing and
 * checking methods here are the answers of a manager without data: status 0, with the loaded or
 * has-data flag cleared.
 */
#include "report/datasources/DSDataSourceManager.h"

#include "foundation/object/InstalledMaker.h"

#include "foundation/logging/DiagnosticLogger.h"

namespace {

InstalledMaker<DSDataSourceManager::Maker> installedManagerMaker;
InstalledMaker<DSDataSourceManager::AnalysisManagersMaker> installedAnalysisManagersMaker;

} // namespace

std::unique_ptr<DSDataSourceManager> DSDataSourceManager::create(RDReportDocument* document)
{
    if (Maker maker = installedManagerMaker.get())
        return maker(document);
    return std::make_unique<DSDataSourceManager>(document);
}

DSDataSourceManager::Maker DSDataSourceManager::setMaker(Maker maker)
{
    return installedManagerMaker.exchange(maker);
}

DSDataSourceManager::AnalysisManagersMaker DSDataSourceManager::setAnalysisManagersMaker(AnalysisManagersMaker maker)
{
    return installedAnalysisManagersMaker.exchange(maker);
}

void DSDataSourceManager::makeAnalysisManagers()
{
    if (m_analysisManagersMade)
        return;
    // Set before the maker runs, so a getter called from inside it does not start it again. A
    // first request without a maker also counts: a maker installed later is not asked for this
    // document.
    m_analysisManagersMade = 1;
    if (AnalysisManagersMaker maker = installedAnalysisManagersMaker.get())
        m_analysisManagers = maker(m_document);
}

DSGridRecordsManager* DSDataSourceManager::getObjectInstanceManager()
{
    makeAnalysisManagers();
    return m_analysisManagers.instances.get();
}

DSGridRecordsManager* DSDataSourceManager::getGridManager()
{
    makeAnalysisManagers();
    return m_analysisManagers.grids.get();
}

// May be null even when the other two managers exist.
DSGridRecordsManager* DSDataSourceManager::getCrossTabGridManager()
{
    makeAnalysisManagers();
    return m_analysisManagers.crossTabGrids.get();
}

uint32_t DSDataSourceManager::LoadDataSources(uint32_t, uint16_t, bool& loaded)
{
    loaded = false;
    return 0;
}

uint32_t DSDataSourceManager::StoreDataSources(uint32_t, uint16_t)
{
    return 0;
}

uint32_t DSDataSourceManager::checkSavedDataForChanges(bool)
{
    DiagnosticLogger trace;
    trace.start(u"Checking for saved data changes", 0);
    return 0;
}

uint32_t DSDataSourceManager::checkParameterSet(ReportParameterSet&, bool&, bool& hasData, bool)
{
    // The all-valid flag is left as the caller set it.
    hasData = false;
    return 0;
}
