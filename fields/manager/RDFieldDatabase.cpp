/*
 * Hands out the report's database interface: the installed maker's when there is one, else the
 * base class, which stands for having no database. In the base class column lookups fail with
 * NotSupported, while parameter lookups succeed with empty lists. readOlderColumnReference does
 * real work in either case, since it calls the virtual findColumn and so uses an override's
 * lookup.
 */
#include "fields/manager/RDFieldDatabase.h"

#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>

namespace {

InstalledMaker<RDFieldDatabase::Maker> installedMaker;

} // namespace

std::unique_ptr<RDFieldDatabase> RDFieldDatabase::create(RDReportDefinition* definition)
{
    if (Maker maker = installedMaker.get())
        return maker(definition);
    return std::unique_ptr<RDFieldDatabase>(new (std::nothrow) RDFieldDatabase(definition));
}

RDFieldDatabase::Maker RDFieldDatabase::setMaker(Maker maker)
{
    return installedMaker.exchange(maker);
}

uint32_t RDFieldDatabase::findColumn(const CString&, RDDatabaseColumn&)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDFieldDatabase::getColumnIndex(const RDDatabaseColumn&, uint32_t& index)
{
    // Set even though the call fails, so the caller's variable does not keep an old number.
    index = 0;
    return ReportError(Status::NotSupported);
}

uint32_t RDFieldDatabase::getColumnAt(uint32_t, RDDatabaseColumn&)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDFieldDatabase::readOlderColumnReference(CSRecordArchive& archive, int32_t valueType, uint32_t length,
    RDDatabaseColumn& column)
{
    CString qualifiedName;
    uint32_t counter = 0;
    if (const uint32_t status = archive.readString(qualifiedName, counter))
        return status;
    const int32_t dot = qualifiedName.Find(u'.');
    // Both parts must be non-empty. "Orders.Id" has its dot at 6 and passes; "Id" (-1), ".Id" (0)
    // and "Orders." (6 + 1 equals the length 7) are refused.
    if (dot <= 0 || dot + 1 >= qualifiedName.GetLength())
        return ReportError(Status::NotSupported, 0, qualifiedName);
    if (findColumn(qualifiedName, column) == Status::Ok) {
        column.valueType = valueType;
        column.length = length;
        return Status::Ok;
    }
    const CSErrorInfoRef failure = GetCurrentError();
    // Running out of memory says nothing about whether the column exists, so it must not end as a
    // missing column below.
    if (failure.get() && failure.get()->getCode() == Status::MemoryFull)
        return Status::MemoryFull;
    // The failed lookup left its error recorded; it is dropped because this call now succeeds. The
    // column is reset too, in case the lookup had filled part of it.
    ClearCurrentError();
    column = RDDatabaseColumn();
    column.tableAlias = qualifiedName.Left(dot);
    column.name = qualifiedName.Mid(dot + 1);
    column.valueType = valueType;
    column.length = length;
    return Status::Ok;
}

uint32_t RDFieldDatabase::findParameters(const CString&, uint32_t, std::vector<RDDatabaseParameter>& found)
{
    found.clear();
    return 0;
}

uint32_t RDFieldDatabase::collectDeclaredParameters(std::vector<RDDatabaseParameter>& parameters)
{
    parameters.clear();
    return 0;
}

void RDFieldDatabase::takeNewParameterFields(std::vector<std::unique_ptr<RDPromptingVarFieldDefinition>>& fields)
{
    fields.clear();
}
