#include "analysis/crosstab/CrossTabDescription.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

void CrossTabDescription::clear()
{
    rowGroups.clear();
    columnGroups.clear();
    summarizedFields.clear();
}

uint32_t CrossTabDescription::addGroup(std::vector<std::unique_ptr<GroupEntry>>& list, const RDGroupOptions& options,
    uint32_t colour, const CString& alias, int32_t extra)
{
    std::unique_ptr<GroupEntry> entry(new (std::nothrow) GroupEntry);
    if (!entry)
        return ReportError(Status::MemoryFull);
    entry->options = options;
    entry->colour = colour;
    entry->alias = alias;
    entry->extra = extra;
    list.push_back(std::move(entry));
    return 0;
}

uint32_t CrossTabDescription::addRowGroup(const RDGroupOptions& options, uint32_t colour, const CString& alias,
    int32_t extra)
{
    return addGroup(rowGroups, options, colour, alias, extra);
}

uint32_t CrossTabDescription::addColumnGroup(const RDGroupOptions& options, uint32_t colour, const CString& alias,
    int32_t extra)
{
    return addGroup(columnGroups, options, colour, alias, extra);
}

uint32_t CrossTabDescription::addSummary(const SummaryEntry& entry)
{
    summarizedFields.push_back(entry);
    return 0;
}

std::unique_ptr<RDGroupOptions> CrossTabDescription::buildGroupOptions(const GroupEntry& entry)
{
    return std::unique_ptr<RDGroupOptions>(new (std::nothrow) RDGroupOptions(entry.options));
}
