#pragma once
// Where the printing supervisor finds the export libraries of a job: the
// process's library lists by default; tests install libraries of their
// own. A job names a library as the option tables do ("XRFPDF.DLL"); the
// older XRF/XRD names and the XPF names find the installed lmxf_ and xpd
// libraries, and a format whose own library is not installed is found in
// the installed library that serves it (CMServedExportFormats.h).
#include "export/ExportLibraryLists.h"
#include "export/dialogs/RXExportDialog.h"

#include <cstdint>
#include <string>

// The two libraries and entries of one export.
struct CMFoundExportLibraries {
    RXExportFormatDLL* formatLibrary = nullptr;
    ExportListEntry formatEntry;
    RXExportDestinationDLL* destinationLibrary = nullptr;
    ExportListEntry destinationEntry;
};

class CMExportLibraryLoader {
public:
    virtual ~CMExportLibraryLoader() = default;
    // Builds the lists of installed libraries once: 0 or a status.
    [[nodiscard]] virtual uint32_t buildLists();
    // Finds and loads both libraries with their entries, building the lists
    // for that format only; a missing one leaves its outputs null. 0 or a
    // status.
    [[nodiscard]] virtual uint32_t findLibraries(const std::u16string& formatName, uint32_t formatIndex,
        const std::u16string& destinationName, uint32_t destinationIndex, CMFoundExportLibraries& found);
    // What the export dialog offers.
    virtual ExportOfferSource& offers();

private:
    ExportOfferSource m_offers;
};

// The loader in use; SetExportLibraryLoader installs another (null: the
// default) and answers the one before. The installed loader must outlive
// its use.
CMExportLibraryLoader& GetExportLibraryLoader();
CMExportLibraryLoader* SetExportLibraryLoader(CMExportLibraryLoader* loader);
