// Reads the bytes as a repository file. What the reader takes must write
// back to a file that reads again into the same bytes; the repository it
// holds is then served to the repository client, which lists it, reads
// every function into a new definition and follows the dependees, as the
// designer and the command line do.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "formula/repository/RepositoryCustomFunctionInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/repository/FileRepositoryComponent.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::startHost();
    const RepositoryFileLimits limits{.maxBytes = 1u << 16, .maxEntries = 32, .maxDepth = 4, .maxValuesPerSet = 64,
        .maxTextLength = 4096};
    RepositoryFileContents contents;
    if (ReadRepositoryFile(std::string_view(reinterpret_cast<const char*>(data), size), contents, limits) != 0) {
        if (!contents.entries.empty() || !contents.name.empty())
            __builtin_trap();
        ClearCurrentError();
        return 0;
    }
    const std::string written = WriteRepositoryFile(contents);
    RepositoryFileContents again;
    if (ReadRepositoryFile(written, again) != 0 || WriteRepositoryFile(again) != written)
        __builtin_trap();

    FileRepositoryComponent component;
    // A path no change can be written to: the client only reads here.
    component.serve(u"/nonexistent/lumora/fuzz.repository", std::move(contents));
    const InstalledRepositoryComponent installed(&component);
    auto document = std::make_unique<RDReportDocument>();
    auto* definition = new RDReportDefinition(document.get());
    document->setReportDefinition(definition);
    auto* fields = new RDFieldManager(definition);
    definition->setFieldManager(fields);
    definition->setChangingStructure(false);

    FLRepositoryConnection connection(nullptr);
    const CString key = connection.getDefaultRepositoryKey();
    RepositoryCustomFunctionInfoArray functions;
    if (!key.IsEmpty() && connection.listCustomFunctions(key, functions) == 0) {
        for (int32_t i = 0; i < functions.getSize(); ++i) {
            const RepositoryCustomFunctionInfo* info = functions.entry(i);
            RDCustomFunctionFieldDefinition* made = nullptr;
            if (connection.loadCustomFunction(*fields, key, info->name, made, true) == 0)
                delete made;
            CSStringArray dependees;
            (void)connection.collectDependees(key, info->name, dependees);
        }
    }
    ClearCurrentError();
    return 0;
}
