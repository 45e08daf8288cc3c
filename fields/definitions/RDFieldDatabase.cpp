/*
 * Creates the database object that field definitions consult, through an installed maker if there
 * is one and otherwise as this class itself. Its own methods answer as if no database were
 * present: column lookups fail with NotSupported, while parameter queries succeed with empty
 * results.
 */
#include "fields/definitions/RDFieldDatabase.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"

#include <new>

namespace {

InstalledMaker<RDFieldDatabase::Maker> installedMaker;

} // namespace

std::unique_ptr<RDFieldDatabase> RDFieldDatabase::create(RDReportDefinition* definition)
{
    if (Maker maker = installedMaker.get())
        return maker(definition);
    // Lack of memory gives a null pointer instead of an exception, which
    // RDDatabaseFieldDefinition::store reports as MemoryFull.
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
    index = 0;
    return ReportError(Status::NotSupported);
}

uint32_t RDFieldDatabase::getColumnAt(uint32_t, RDDatabaseColumn&)
{
    return ReportError(Status::NotSupported);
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
    // Clearing also destroys the definitions the caller's vector still owned.
    fields.clear();
}
