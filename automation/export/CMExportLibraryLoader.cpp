#include "automation/export/CMExportLibraryLoader.h"

#include "automation/export/CMServedExportFormats.h"
#include "foundation/errors/StatusCodes.h"

namespace {

CMExportLibraryLoader& defaultLoader()
{
    static CMExportLibraryLoader loader;
    return loader;
}

CMExportLibraryLoader* installedLoader = nullptr;

} // namespace

uint32_t CMExportLibraryLoader::buildLists()
{
    return BuildExportLibraryLists();
}

uint32_t CMExportLibraryLoader::findLibraries(const std::u16string& formatName, uint32_t formatIndex,
    const std::u16string& destinationName, uint32_t destinationIndex, CMFoundExportLibraries& found)
{
    found = CMFoundExportLibraries();
    // Only the libraries of the format asked for and of the one serving it
    // are loaded.
    std::u16string served;
    uint32_t servedIndex = 0;
    const bool serving = FindServingExportFormat(formatName, formatIndex, served, servedIndex);
    if (const uint32_t status = BuildExportLibraryListsFor(serving ? std::vector{formatName, served}
                                                                   : std::vector{formatName}))
        return status;
    if (!FindExportFormatLibrary(formatName, formatIndex, &found.formatLibrary, &found.formatEntry) && serving)
        (void)FindExportFormatLibrary(served, servedIndex, &found.formatLibrary, &found.formatEntry);
    (void)FindExportDestinationLibrary(
        destinationName, destinationIndex, &found.destinationLibrary, &found.destinationEntry);
    return Status::Ok;
}

ExportOfferSource& CMExportLibraryLoader::offers()
{
    return m_offers;
}

CMExportLibraryLoader& GetExportLibraryLoader()
{
    return installedLoader ? *installedLoader : defaultLoader();
}

CMExportLibraryLoader* SetExportLibraryLoader(CMExportLibraryLoader* loader)
{
    CMExportLibraryLoader* previous = installedLoader;
    installedLoader = loader;
    return previous;
}
