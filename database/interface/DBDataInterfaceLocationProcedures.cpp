// The stored-procedure match of set location: a report's stored procedure
// finds its counterpart among the procedures of another connection by its
// bare name and its input parameters, whatever owner, group number or
// call form either side writes around the name.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/QEFailures.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/verify/DBFieldTypeRules.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

VARIANT procedureItemKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

// A parameter name without the "@" or ":" some servers write before it.
CString bareParameterName(const CString& name)
{
    return !name.IsEmpty() && (name[0] == u'@' || name[0] == u':') ? name.Mid(1) : name;
}

enum class ParameterFit { None, Covered, Exact };

// How the input parameters of `candidate` fit those of `procedure`: every
// one by name and a compatible value type, and no more (Exact), or with
// more of its own (Covered).
uint32_t fitParameters(const DBDatabaseTable& procedure, const DBDatabaseTable& candidate, ParameterFit& fit)
{
    fit = ParameterFit::None;
    DBParameterList wanted;
    DBParameterList offered;
    if (const uint32_t status = procedure.getParameters(wanted, true))
        return status;
    if (const uint32_t status = candidate.getParameters(offered, true))
        return status;
    for (int32_t index = 0; index < wanted.getSize(); ++index) {
        const DBParameter& parameter = *wanted.getParameter(index);
        const CString name = bareParameterName(parameter.getName());
        bool matched = false;
        for (int32_t at = 0; at < offered.getSize() && !matched; ++at) {
            const DBParameter& other = *offered.getParameter(at);
            matched = bareParameterName(other.getName()).CompareNoCase(name) == 0
                && FieldTypesCompatible(false, parameter.getValueType(), other.getValueType());
        }
        if (!matched)
            return Status::Ok;
    }
    fit = wanted.getSize() == offered.getSize() ? ParameterFit::Exact : ParameterFit::Covered;
    return Status::Ok;
}

} // namespace

CString DBDataInterface::bareProcedureName(const CString& name)
{
    CString bare = name;
    // The call form some drivers store: Proc(name).
    if (bare.Left(5) == u"Proc(") {
        const int32_t close = bare.Find(u')', 5);
        bare = close < 0 ? bare.Mid(5) : bare.Mid(5, close - 5);
    }
    // A group number: name;1.
    if (const int32_t semicolon = bare.ReverseFind(u';'); semicolon >= 0)
        bare = bare.Left(semicolon);
    // An owner or catalog: dbo.name, sales.dbo.name.
    if (const int32_t dot = bare.ReverseFind(u'.'); dot >= 0)
        bare = bare.Mid(dot + 1);
    bare.TrimLeft();
    bare.TrimRight();
    if (bare.GetLength() >= 2
        && ((bare[0] == u'"' && bare[bare.GetLength() - 1] == u'"')
            || (bare[0] == u'[' && bare[bare.GetLength() - 1] == u']')))
        bare = bare.Mid(1, bare.GetLength() - 2);
    return bare;
}

uint32_t DBDataInterface::convertProcedureParameters(const DBDatabaseTable& table,
    const DBDatabaseConnection& connection, DBDatabaseTable& found)
{
    found.assign(nullptr, this);
    if (!table.hasTable() || !connection.get())
        return ReportError(Status::NotSupported);
    if (!table.isTableKind5())
        return Status::Ok;
    const CString name = bareProcedureName(table.getName());
    if (name.IsEmpty())
        return Status::Ok;
    ComPtr<IQECollection> procedures;
    if (const uint32_t status = GetErrorInfoText(connection.get()->getTables(procedures.out())))
        return status;
    LONG count = 0;
    if (const uint32_t status = GetErrorInfoText(procedures->getCount(&count)))
        return status;
    // An exact fit wins; else the first procedure whose parameters cover
    // the report's.
    DBDatabaseTable covering(this);
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (const uint32_t status = GetErrorInfoText(procedures->getItem(procedureItemKey(index), item.out())))
            return status;
        auto engineTable = ComPtr<IQETable>::query(item.get(), IID_IQETable);
        if (!engineTable)
            continue;
        const DBDatabaseTable candidate(this, engineTable.get());
        if (!candidate.isTableKind5() || bareProcedureName(candidate.getName()).CompareNoCase(name) != 0)
            continue;
        ParameterFit fit = ParameterFit::None;
        if (const uint32_t status = fitParameters(table, candidate, fit))
            return status;
        if (fit == ParameterFit::Exact) {
            found = candidate;
            return Status::Ok;
        }
        if (fit == ParameterFit::Covered && !covering.hasTable())
            covering = candidate;
    }
    found = covering;
    return Status::Ok;
}
