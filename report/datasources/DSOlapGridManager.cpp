/*
 * Decides which manager a document gets: the installed maker's result, handed on even if null, or
 * the plain base manager when no maker is installed.
 */
#include "report/datasources/DSOlapGridManager.h"

#include "foundation/object/InstalledMaker.h"

namespace {

InstalledMaker<DSOlapGridManager::Maker> installedGridManagerMaker;

} // namespace

std::unique_ptr<DSOlapGridManager> DSOlapGridManager::create(RDReportDocument* document)
{
    if (Maker maker = installedGridManagerMaker.get())
        return maker(document);
    return std::make_unique<DSOlapGridManager>(document);
}

DSOlapGridManager::Maker DSOlapGridManager::setMaker(Maker maker)
{
    return installedGridManagerMaker.exchange(maker);
}
