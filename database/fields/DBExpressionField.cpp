/*
 * Builds an engine expression object from a report definition or from typed text, and serves it
 * through the base class's getters. Both ways drop the old object and go through make, which takes
 * the connection of the owner's first table, creates the object and stores it. The referenced
 * tables are added last, because that step works on the stored object. Checking the expression is
 * a separate call, which neither way of creating makes.
 */
#include "database/fields/DBExpressionField.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QEValueTypes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Variant.h"

IMPLEMENT_DYNAMIC(DBExpressionField, DBFieldBase)

DBExpressionField::DBExpressionField(DBDataInterface* owner) : DBFieldBase(owner) {}

DBExpressionField::DBExpressionField(DBDataInterface* owner, IQEExpressionField* field)
    : DBFieldBase(owner), m_field(field)
{
}

DBExpressionField::~DBExpressionField() = default;

uint32_t DBExpressionField::create(const RDSQLExpressionFieldDefinition& definition)
{
    m_field.reset();
    CSObjectArray referenced;
    // The referenced fields are gathered before the engine is asked for anything, so running out
    // of memory here leaves the field simply empty.
    for (int32_t index = 0; index < definition.getNReferencedFields(); ++index)
        if (!referenced.add(definition.getReferencedField(index)))
            return ReportError(Status::MemoryFull);
    // Kept in a local because make takes a pointer to it; a null pointer there means an expression
    // without a name.
    const CString name = definition.getName();
    return make(definition.getText(), &name, ValueTypeToEngineType(definition.getValueType()),
        static_cast<int32_t>(definition.getValueLength()), referenced);
}

uint32_t DBExpressionField::createFromText(const CString& text, const CSObjectArray& referencedFields)
{
    m_field.reset();
    return make(text, nullptr, QEValueType::Unknown, 0, referencedFields);
}

uint32_t DBExpressionField::make(const CString& text, const CString* name, int32_t engineType, int32_t length,
    const CSObjectArray& referencedFields)
{
    DBDatabaseConnection connection;
    // The order of the tests matters: the owner must exist before it can fill in the connection,
    // and the connection must be filled in before it is asked what it supports.
    if (!m_owner || !m_owner->getFirstTableConnection(connection) || !connection.supportsExpressions())
        return ReportError(Status::SqlExpressionsNotSupported);
    ComPtr<IQEExpressionField> made;
    const HRESULT result = connection.get()->createExpressionField(text.GetString(),
        name ? name->GetString() : nullptr, engineType, length, 0, 0, made.out());
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    // A success code that brings no object is turned into a failure, since addReferencedTables
    // calls through m_field without testing it.
    if (!made)
        return GetErrorInfoText(E_POINTER);
    // Stored before the tables are added, because addReferencedTables reads m_field. If adding
    // fails, the status says so while the new object stays held.
    m_field = made;
    return addReferencedTables(referencedFields);
}

uint32_t DBExpressionField::addReferencedTables(const CSObjectArray& fields)
{
    ComPtr<IQEExpressionTables> tables;
    if (const uint32_t status = GetErrorInfoText(m_field->getTables(tables.out())))
        return status;
    if (!tables)
        return GetErrorInfoText(E_POINTER);
    // Repeats are not filtered: two referenced columns of one table lead to two calls that add
    // that table.
    for (int32_t index = 0; index < fields.getSize(); ++index) {
        const auto* definition = dynamic_cast<const RDDatabaseFieldDefinition*>(fields.getAt(index));
        if (!definition)
            continue;
        DBDatabaseField column(m_owner);
        if (const uint32_t status =
                m_owner->findField(definition->getTableName(), definition->getFieldName(), column))
            return status;
        ComPtr<IQETable> table;
        if (const uint32_t status = column.getTable(table))
            return status;
        // The VARIANT only borrows the table's pointer, as no reference is added for it. It must
        // therefore not be passed to VariantClear, which would release a reference it does not
        // own, and `table` has to live until the calls below are done.
        VARIANT item;
        VariantInit(&item);
        item.vt = VT_DISPATCH;
        item.pdispVal = table.get();
        ComPtr<IDispatch> added;
        // A collection that takes no VARIANT may still take the table as
        // it is; the table then counts as added whatever it answers.
        if (FAILED(tables->add(item, added.out())))
            (void)tables->addTable(table.get());
    }
    return Status::Ok;
}

uint32_t DBExpressionField::validate()
{
    if (!m_field)
        return GetErrorInfoText(E_POINTER);
    return GetErrorInfoText(m_field->validate());
}

int32_t DBExpressionField::getValueType() const
{
    const int32_t own = DBFieldBase::getValueType();
    int32_t type = own;
    int32_t length = 0;
    convertDateTime(own, type, length);
    return type;
}

int32_t DBExpressionField::getLength() const
{
    int32_t type = 0;
    int32_t length = DBFieldBase::getLength();
    // Needs the unconverted type, so the base's version is called by name; the converted type
    // written to `type` is not used.
    convertDateTime(DBFieldBase::getValueType(), type, length);
    return length;
}

ComPtr<IQEFieldBase> DBExpressionField::getFieldInterface() const
{
    return ComPtr<IQEFieldBase>::query(m_field.get(), IID_IQEFieldBase);
}
