#include "designer/experts/GroupSheetTables.h"

namespace {

GroupSheetTablesMaker& groupSheetTablesMaker()
{
    static GroupSheetTablesMaker maker = nullptr;
    return maker;
}

} // namespace

GroupSheetTablesMaker SetGroupSheetTablesMaker(GroupSheetTablesMaker maker)
{
    const GroupSheetTablesMaker previous = groupSheetTablesMaker();
    groupSheetTablesMaker() = maker;
    return previous;
}

std::unique_ptr<FieldListTableSource> MakeGroupSheetTables(RDReportDefinition& definition)
{
    const GroupSheetTablesMaker maker = groupSheetTablesMaker();
    return maker ? maker(definition) : nullptr;
}
