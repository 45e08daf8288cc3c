/*
 * Turns a report's field definition into an engine field, choosing the way by the definition's
 * dynamic type. A database field is looked up in the data interface by table and column name. An
 * SQL expression is built by the engine from its text, after the driver's capability is asked and
 * the referenced columns are resolved the same way. Refusals of an expression name its formula
 * where the cause is the expression or the driver.
 */
#include "database/query/EngineFieldForDefinition.h"

#include "database/engine/QEFailures.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEField.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <vector>

namespace {

// The data interface's capability "Expressions Supported".
constexpr int32_t ExpressionsSupported = 7;

uint32_t makeExpressionField(const DBDataInterface& data, const RDSQLExpressionFieldDefinition& expression,
    DBDatabaseField& field)
{
    if (!expression.isCompiled())
        return ReportError(Status::NotSupported, 0, expression.getFormulaName());
    // The capability query and the field wrappers take a non-const data interface, while the
    // callers hold a const one.
    auto* owner = const_cast<DBDataInterface*>(&data);
    // Expression text is the only text a report sends, and only to a
    // driver that says it computes expressions.
    uint16_t supported = 0;
    const uint32_t asked = owner->getServerCapability(ExpressionsSupported, supported, false, nullptr);
    // A failed question counts as a "no". Its own error is cleared first, so that the caller finds
    // only NotSupported with the formula's name.
    if (asked != Status::Ok || !supported) {
        ClearCurrentError();
        return ReportError(Status::NotSupported, 0, expression.getFormulaName());
    }
    // The columns the expression refers to bring their tables into the
    // query.
    std::vector<DBDatabaseField> columns;
    std::vector<IDispatch*> referenced;
    try {
        for (int32_t index = 0; index < expression.getNReferencedFields(); ++index) {
            const auto* column = dynamic_cast<const RDDatabaseFieldDefinition*>(expression.getReferencedField(index));
            // References of another kind are passed over without an error, so `referenced` can be
            // shorter than the expression's own count.
            if (!column)
                continue;
            columns.emplace_back(owner);
            if (const uint32_t status = data.findField(column->getTableName(), column->getFieldName(), columns.back()))
                return status;
        }
        // Plain pointers taken from `columns`, which must stay alive and unchanged until the
        // engine call has returned.
        for (const DBDatabaseField& column : columns)
            referenced.push_back(column.get());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    ComPtr<IQEEngine> engine;
    data.getEngineSession(engine);
    if (!engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQEField> made;
    const HRESULT result = engine->newExpressionField(expression.getText(), expression.getValueType(),
        static_cast<LONG>(expression.getValueLength()), static_cast<LONG>(referenced.size()), referenced.data(),
        made.out());
    // Tested ahead of the general conversion, so that an engine without expression fields gives
    // the same status as a driver without them.
    if (result == E_NOTIMPL)
        return ReportError(Status::NotSupported, 0, expression.getFormulaName());
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    // For an expression, `field` is assigned only here; each earlier return leaves it as the
    // caller passed it.
    field = DBDatabaseField(owner, made.get());
    return Status::Ok;
}

} // namespace

uint32_t MakeEngineFieldForDefinition(const DBDataInterface& data, const RDFieldDefinition& definition,
    DBDatabaseField& field)
{
    if (const auto* expression = dynamic_cast<const RDSQLExpressionFieldDefinition*>(&definition))
        return makeExpressionField(data, *expression, field);
    const auto* column = dynamic_cast<const RDDatabaseFieldDefinition*>(&definition);
    if (!column)
        return ReportError(Status::NotSupported);
    return data.findField(column->getTableName(), column->getFieldName(), field);
}
