#include "formatting/state/PFFormattingDataContext.h"

#include "data/parameters/GroupPath.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

uint32_t PFFormattingDataContext::computeLinkParameters(RDSubreportObject&, DSDataSourceParameters&)
{
    return ReportError(Status::NotSupported);
}

uint32_t PFFormattingDataContext::makeSubreportInstance(RDSubreportObject&, CSPort*, bool,
    std::shared_ptr<PFSubreportInstance>& made)
{
    made.reset();
    return ReportError(Status::NotSupported);
}

uint32_t PFDataContextSource::getGroupPathOfRecord(uint16_t, uint32_t, GroupPath& path)
{
    path = GroupPath();
    return 0;
}

const PFGroupValueEntry* FindGroupValueEntry(const std::vector<PFGroupValueEntry>& list, const CString& text,
    bool trimmed)
{
    for (const PFGroupValueEntry& entry : list) {
        CString own = entry.text;
        if (trimmed)
            own.TrimRight();
        if (own == text)
            return &entry;
    }
    return nullptr;
}
