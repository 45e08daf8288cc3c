/*
 * Builds the engine's summary object for a report summary, and turns a field definition of a
 * supported kind into its engine field. The two jobs call each other: create asks
 * MakeEngineFieldObject for the summarized field, and that function makes a DBSummaryField when
 * the definition is itself a summary. The summarized field comes first, then the engine session,
 * and last the summary object, which is told its aggregate and its field.
 */
#include "database/fields/DBSummaryField.h"

#include "database/engine/QEFailures.h"
#include "database/engine/QEValueTypes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/fields/DBExpressionField.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(DBSummaryField, DBFieldBase)

uint32_t MakeEngineFieldObject(DBDataInterface& owner, const RDFieldDefinition& definition,
    ComPtr<IQEFieldBase>& field)
{
    // Emptied first, so that after a failure the caller does not hold the field of an earlier
    // call.
    field.reset();
    if (const auto* expression = dynamic_cast<const RDSQLExpressionFieldDefinition*>(&definition)) {
        DBExpressionField made(&owner);
        if (const uint32_t status = made.create(*expression))
            return status;
        // The wrapper `made` ends with this block, but the interface taken from it carries its own
        // reference and keeps the engine object alive.
        field = made.getFieldInterface();
        return Status::Ok;
    }
    // A summary of a summary recurses through create, with the inner one completed before the
    // outer engine object is made. The chain of definitions must therefore end in a database
    // column or an SQL expression.
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(&definition)) {
        DBSummaryField made(&owner);
        if (const uint32_t status = made.create(*summary))
            return status;
        field = made.getFieldInterface();
        return Status::Ok;
    }
    const auto* column = dynamic_cast<const RDDatabaseFieldDefinition*>(&definition);
    if (!column)
        return ReportError(Status::NotSupported);
    DBDatabaseField found(&owner);
    if (const uint32_t status = owner.findField(column->getTableName(), column->getFieldName(), found))
        return status;
    field = found.getFieldInterface();
    return Status::Ok;
}

DBSummaryField::DBSummaryField(DBDataInterface* owner) : DBFieldBase(owner) {}

DBSummaryField::~DBSummaryField() = default;

uint32_t DBSummaryField::create(const RDSummaryFieldDefinitionBase& definition)
{
    // From here until the new object is stored the field is empty, so each early return below
    // leaves it without a summary.
    m_field.reset();
    const int32_t aggregate = SummaryTypeToEngineAggregate(definition.getOperation());
    const RDFieldDefinition* summarized = definition.getSummarizedField();
    if (!m_owner || !summarized)
        return ReportError(Status::NotSupported);
    ComPtr<IQEFieldBase> engineField;
    if (const uint32_t status = MakeEngineFieldObject(*m_owner, *summarized, engineField))
        return status;
    ComPtr<IQEEngine> engine;
    // The session is judged by the pointer alone: if it is still empty after the call, there is no
    // engine to make the summary with.
    m_owner->getEngineSession(engine);
    if (!engine)
        return GetErrorInfoText(E_POINTER);
    ComPtr<IQESummaryField> made;
    if (const uint32_t status = GetErrorInfoText(engine->newSummaryField(made.out())))
        return status;
    if (!made)
        return GetErrorInfoText(E_POINTER);
    m_field = made;
    // The engine keeps what it is told; what it makes of it shows when the
    // query runs.
    (void)m_field->setAggregate(aggregate);
    (void)m_field->setSummarizedField(engineField.get());
    return Status::Ok;
}

int32_t DBSummaryField::getValueType() const
{
    const int32_t own = DBFieldBase::getValueType();
    int32_t type = own;
    int32_t length = 0;
    convertDateTime(own, type, length);
    return type;
}

int32_t DBSummaryField::getLength() const
{
    int32_t type = 0;
    int32_t length = DBFieldBase::getLength();
    // Works from the base's type because this class's own getValueType has already replaced 15:
    // for a date-time converted to a date it gives 9, which convertDateTime would pass over.
    convertDateTime(DBFieldBase::getValueType(), type, length);
    return length;
}

ComPtr<IQEFieldBase> DBSummaryField::getFieldInterface() const
{
    return ComPtr<IQEFieldBase>::query(m_field.get(), IID_IQEFieldBase);
}
