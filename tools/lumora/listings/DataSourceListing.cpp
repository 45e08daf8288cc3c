/*
 * Prints the data source part of a report listing, first for the report itself and then for its
 * direct subdocuments. PrintDataSources calls printDocument for each, which walks data sets, their
 * root nodes and the saved streams of each data source. pathText and parametersText turn a
 * source's parameters into the middle of its line, and both accept null parameters.
 */
#include "tools/lumora/listings/DataSourceListing.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string>

namespace {

std::string pathText(const DSDataSourceParameters* parameters)
{
    if (!parameters || !parameters->getDrillDownParameters())
        return "none";
    const GroupPath& path = parameters->getGroupPath();
    if (path.getCount() == 0)
        return "drill-down without path";
    // Entries are numbered from 1, and the first is set off by a space, the later ones by a slash:
    // entries 2, 1 and 4 read "drill-down 2/1/4".
    std::string text = "drill-down";
    for (uint16_t item = 1; item <= path.getCount(); ++item)
        text += (item == 1 ? " " : "/") + std::to_string(path.getEntry(item));
    return text;
}

std::string parametersText(const DSDataSourceParameters* parameters)
{
    const int32_t count = parameters ? parameters->getNumberOfParameters(false, true) : 0;
    if (count == 0)
        return "none";
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        // The flags must be the same as in the count above, so that the index runs over the
        // parameters that were counted.
        const DSPromptingVarValue* parameter = parameters->getParameter(i, false, true);
        if (!parameter)
            continue;
        const CString name = parameter->getParameterFieldName();
        // The separator depends on the text so far, not on the index, because a null parameter
        // before this one adds nothing. A parameter without a name is shown by its id, as in
        // "Region (2 values), #7 (unset)".
        text += (text.empty() ? "" : ", ")
            + (name.IsEmpty() ? "#" + std::to_string(parameter->getParameterFieldId()) : TerminalSafe(name.view()))
            + (parameter->hasValue() ? " (" + std::to_string(parameter->getNumberOfValues()) + " values)" : " (unset)");
    }
    return text;
}

// `name` is printed as it is, so the caller must have escaped it already, as PrintDataSources does
// for a subreport's name. A document whose manager is not a DSEngineDataSourceManager prints
// nothing, not even a heading.
void printDocument(RDReportDocument& document, const std::string& name, const char* indent)
{
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(document.getDataSourceManager());
    if (!manager)
        return;
    std::printf("%sdata sources of %s: %d in %d data sets\n", indent, name.c_str(), manager->getDataSourceCount(),
        manager->getDataSetCount());
    for (int32_t s = 0; s < manager->getDataSetCount(); ++s) {
        const DSDataSet* set = manager->getDataSet(s);
        std::printf("%s  data set %d: levels %u to %u\n", indent, s + 1, set->getFirstLevel(), set->getLastLevel());
        for (int32_t n = 0; n < set->getRootNodeCount(); ++n) {
            const DSDataSourceBase* dataSource = set->getRootNode(n)->getDataSource();
            if (!dataSource)
                continue;
            const int32_t streams = dataSource->getSavedStreamCount();
            const bool saved = dataSource->hasData(false);
            // The line is left open here, because the stream count may still be added before the
            // line end is written.
            std::printf("%s    %s, path: %s, parameters: %s, saved data: %s", indent,
                dataSource->getKind() == DSDataSource::KindDrillDown ? "drill-down" : "data source",
                pathText(dataSource->getParameters()).c_str(), parametersText(dataSource->getParameters()).c_str(),
                saved ? "yes" : "no");
            if (saved && streams > 0)
                std::printf(" (%d streams)", streams);
            std::printf("\n");
            // A drill-down window keeps no saved data of its own.
            const auto* reading = dynamic_cast<const DSDataSource*>(dataSource);
            if (!reading)
                continue;
            for (const DSDataSource::SavedDataStream& stream : reading->getSavedDataStreams())
                std::printf("%s      %s %ul: %u bytes\n", indent, TerminalSafe(stream.baseName.ToUtf8()).c_str(),
                    stream.number, stream.length);
        }
    }
}

} // namespace

void PrintDataSources(RDReportDocument& document)
{
    printDocument(document, "the report", "  ");
    for (int32_t i = 0; i < document.getSubDocumentCount(); ++i) {
        if (RDReportDocument* subreport = document.getSubDocument(i))
            printDocument(*subreport, TerminalSafe(subreport->getSubreportName().view()), "  ");
    }
}
