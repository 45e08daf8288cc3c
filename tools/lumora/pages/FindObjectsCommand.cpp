/*
 * Opens a report read-only, searches its design for a text and prints each object found with its
 * section and position, then the total. A report that cannot be opened or has no definition gives
 * exit code 1; finding nothing still gives 0.
 */
#include "tools/lumora/pages/FindObjectsCommand.h"

#include "automation/designer/ReportTextSearcher.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <memory>
#include <vector>

int FindReportObjects(const std::string& file, const CString& text)
{
    // Declared before the document, so the host is destroyed after it.
    ReportHost host;
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(file, status);
        return 1;
    }
    if (!document->getReportDefinition()) {
        ReportFailureText(TerminalSafe(file) + ": the file holds no report definition", 0);
        return 1;
    }
    ReportTextSearcher searcher(*document, nullptr);
    // The pointers are not owned here and are used only while the document is alive.
    const std::vector<RDReportObject*> found = searcher.findAll(text, 0);
    for (RDReportObject* object : found) {
        RDSection* section = object->getSection();
        const RECT bounds = object->getBounds();
        std::printf("%s %s at %d,%d\n", section ? TerminalSafe(section->getName().str()).c_str() : "-",
            TerminalSafe(object->getName().str()).c_str(), static_cast<int>(bounds.left),
            static_cast<int>(bounds.top));
    }
    std::printf("objects with the text: %zu\n", found.size());
    // Output that cannot be flushed turns the exit code into 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
