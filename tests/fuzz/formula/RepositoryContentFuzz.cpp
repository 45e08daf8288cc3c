// Fills a repository with the custom functions the bytes describe and runs
// the repository client over it as the designer and a refresh do: list the
// index, read every function into a new definition and into the report,
// and follow the dependees. Lines of the input, six per function: title,
// category, return type text, exposed flag text, formula text and the
// dependees separated by commas.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "formula/repository/RepositoryCustomFunctionInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/fuzz/FuzzReportHost.h"
#include "tests/report/RepositoryDouble.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t MaxFunctions = 16;
constexpr size_t LinesPerFunction = 6;

std::vector<std::u16string> linesOf(const uint8_t* data, size_t size)
{
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < size && lines.size() <= MaxFunctions * LinesPerFunction; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(static_cast<char16_t>(data[i]));
    }
    return lines;
}

std::vector<std::u16string> splitCommas(const std::u16string& text)
{
    std::vector<std::u16string> parts;
    std::u16string part;
    for (const char16_t ch : text) {
        if (ch == u',') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(ch);
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::startHost();
    repositorytest::InstalledRepository installed;
    const std::vector<std::u16string> lines = linesOf(data, size);
    for (size_t at = 0; at + LinesPerFunction <= lines.size(); at += LinesPerFunction) {
        repositorytest::StoredFunction stored;
        stored.title = lines[at];
        stored.category = lines[at + 1];
        stored.returnType = lines[at + 2];
        stored.exposed = lines[at + 3];
        stored.text = lines[at + 4];
        stored.dependees = splitCommas(lines[at + 5]);
        installed.handle()->store(stored);
    }

    auto document = std::make_unique<RDReportDocument>();
    auto* definition = new RDReportDefinition(document.get());
    document->setReportDefinition(definition);
    auto* fields = new RDFieldManager(definition);
    definition->setFieldManager(fields);
    definition->setChangingStructure(false);

    FLRepositoryConnection connection(nullptr);
    const CString key = connection.getDefaultRepositoryKey();
    RepositoryCustomFunctionInfoArray functions;
    if (connection.listCustomFunctions(key, functions) == 0) {
        for (int32_t i = 0; i < functions.getSize(); ++i) {
            const RepositoryCustomFunctionInfo* info = functions.entry(i);
            if (info->returnType >= FLType::Unknown)
                __builtin_trap();
            RDCustomFunctionFieldDefinition* made = nullptr;
            if (connection.loadCustomFunction(*fields, key, info->name, made, true) == 0) {
                if (made->getName().CompareNoCase(info->name) != 0)
                    __builtin_trap();
                delete made;
            }
            RDCustomFunctionFieldDefinition* loaded = nullptr;
            (void)connection.loadCustomFunction(*fields, key, info->name, loaded, false);
            CSStringArray dependees;
            (void)connection.collectDependees(key, info->name, dependees);
            // Each collected name is a distinct entry of some dependee list.
            if (static_cast<size_t>(dependees.getSize()) > size + MaxFunctions)
                __builtin_trap();
        }
    }
    bool changed = false;
    (void)RefreshCustomFunctionsFromRepository(*fields, changed);
    ClearCurrentError();
    return 0;
}
