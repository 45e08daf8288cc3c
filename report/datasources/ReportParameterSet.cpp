/*
 * Forwards both loads to function pointers shared by the whole process, so a load can succeed only
 * after setLoaders has supplied its loader.
 */
#include "report/datasources/ReportParameterSet.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(ReportParameterSet, CSObjectWithDependencies)

namespace {
ReportParameterSet::Loader g_loader = nullptr;
ReportParameterSet::LegacyLoader g_legacyLoader = nullptr;
} // namespace

uint32_t ReportParameterSet::load(CSRecordArchive& archive, ReportParameterSet*& set)
{
    // Cleared before the loader check, so a refused load cannot leave the caller holding an old
    // pointer.
    set = nullptr;
    if (!g_loader)
        return ReportError(Status::NotSupported);
    return g_loader(archive, set);
}

uint32_t ReportParameterSet::loadLegacy(CSArchive& archive, ReportParameterSet*& set)
{
    set = nullptr;
    if (!g_legacyLoader)
        return ReportError(Status::NotSupported);
    return g_legacyLoader(archive, set);
}

// Replaces both pointers on each call: a null for one uninstalls it even when the other is given.
void ReportParameterSet::setLoaders(Loader loader, LegacyLoader legacyLoader)
{
    g_loader = loader;
    g_legacyLoader = legacyLoader;
}
