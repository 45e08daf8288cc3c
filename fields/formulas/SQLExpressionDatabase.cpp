/*
 * Chooses between an installed maker and the built-in interface, which answers its two status
 * calls with NotSupported. The maker is shared by the whole program, so setMaker affects only
 * interfaces created after it.
 */
#include "fields/formulas/SQLExpressionDatabase.h"

#include "foundation/object/InstalledMaker.h"
#include "foundation/errors/StatusCodes.h"

namespace {

InstalledMaker<SQLExpressionDatabase::Maker> installedMaker;

} // namespace

std::unique_ptr<SQLExpressionDatabase> SQLExpressionDatabase::create(RDReportDefinition* definition)
{
    if (Maker maker = installedMaker.get())
        return maker(definition);
    return std::make_unique<SQLExpressionDatabase>(definition);
}

SQLExpressionDatabase::Maker SQLExpressionDatabase::setMaker(Maker maker)
{
    // The previous maker goes back to the caller, who can install it again later.
    return installedMaker.exchange(maker);
}

uint32_t SQLExpressionDatabase::getTables(std::vector<SQLExpressionTable>& tables)
{
    // Emptied even though the call fails, so that no tables of an earlier call remain.
    tables.clear();
    return Status::NotSupported;
}

QESqlDialect SQLExpressionDatabase::getSqlDialect()
{
    return QESqlDialect::Sqlite;
}

uint32_t SQLExpressionDatabase::compileSQLExpression(const CString&, const CSObjectArray&, int32_t&, uint32_t&,
    CString& errorText)
{
    errorText.Empty();
    return Status::NotSupported;
}
