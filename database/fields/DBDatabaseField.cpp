/*
 * Wraps one engine column and answers the report's questions about it, from the column itself or
 * from the table the column belongs to. Type and length come from the base class and then pass
 * through the owner's date-time conversion. The table questions start from the engine column's
 * getTable, and some of them wrap the result in a temporary DBDatabaseTable with the same owner.
 * Without a column they answer with a failure status, an empty text or false.
 */
#include "database/fields/DBDatabaseField.h"

#include "database/engine/QEFailures.h"
#include "database/engine/QEObjectIdentity.h"
#include "database/engine/QETexts.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(DBDatabaseField, DBFieldBase)

DBDatabaseField::DBDatabaseField(DBDataInterface* owner) : DBFieldBase(owner) {}

DBDatabaseField::DBDatabaseField(DBDataInterface* owner, IUnknown* column)
    : DBFieldBase(owner), m_field(ComPtr<IQEField>::query(column, IID_IQEField))
{
}

DBDatabaseField::DBDatabaseField(const DBDatabaseField& other) : DBFieldBase(other), m_field(other.m_field) {}

DBDatabaseField& DBDatabaseField::operator=(const DBDatabaseField& other)
{
    DBFieldBase::operator=(other);
    m_field = other.m_field;
    return *this;
}

DBDatabaseField::~DBDatabaseField() = default;

void DBDatabaseField::assign(IUnknown* column, DBDataInterface* owner)
{
    m_field = ComPtr<IQEField>::query(column, IID_IQEField);
    m_owner = owner;
}

BOOL DBDatabaseField::isEqual(const CSObject* other) const
{
    // A null or another kind of field fails the cast and is unequal. Two fields are equal when
    // they hold the same COM object, whatever their owners.
    const auto* field = dynamic_cast<const DBDatabaseField*>(other);
    return field && SameCOMObject(m_field.get(), field->m_field.get());
}

bool DBDatabaseField::isSameField(IUnknown* column) const
{
    return SameCOMObject(m_field.get(), column);
}

int32_t DBDatabaseField::getValueType() const
{
    int32_t type = DBFieldBase::getValueType();
    int32_t length = 0;
    convertDateTime(type, type, length);
    return type;
}

int32_t DBDatabaseField::getLength() const
{
    int32_t type = 0;
    int32_t length = DBFieldBase::getLength();
    // The base's type is asked for by name because the virtual getValueType is already converted:
    // for a date-time turned into a string it gives 11 instead of 15, and the length would then
    // not be set to 46.
    convertDateTime(DBFieldBase::getValueType(), type, length);
    return length;
}

bool DBDatabaseField::getFlag() const
{
    if (!DBFieldBase::getFlag())
        return false;
    ComPtr<IQETable> table;
    if (getTable(table) != Status::Ok) {
        // An unknown table counts as a plain false here, so the error of the failed call is not
        // left behind for later code to find.
        ClearCurrentError();
        return false;
    }
    return !DBDatabaseTable(m_owner, table.get()).hasMemoOrBlobFields();
}

ComPtr<IQEFieldBase> DBDatabaseField::getFieldInterface() const
{
    return ComPtr<IQEFieldBase>::query(m_field.get(), IID_IQEFieldBase);
}

uint32_t DBDatabaseField::getTable(ComPtr<IQETable>& table) const
{
    if (!m_field)
        return GetErrorInfoText(E_POINTER);
    return GetErrorInfoText(m_field->getTable(table.out()));
}

CString DBDatabaseField::getTableAlias() const
{
    ComPtr<IQETable> table;
    // Asks the engine column directly instead of the member getTable, so a failure gives an empty
    // text without passing through GetErrorInfoText.
    if (!m_field || FAILED(m_field->getTable(table.out())) || !table)
        return {};
    return ReadEngineText([&](BSTR* text) { return table->getAlias(text); });
}

void DBDatabaseField::getTableDisplayName(CString& text, bool directOnly) const
{
    text.Empty();
    ComPtr<IQETable> table;
    if (!m_field || FAILED(m_field->getTable(table.out())) || !table)
        return;
    DBDatabaseTable parent(m_owner);
    if (DBDatabaseTable(m_owner, table.get()).findParentTable(parent, directOnly) == Status::Ok)
        text = parent.getAlias();
    // Runs after success and failure alike: having no parent table is an ordinary answer here,
    // told by the empty text alone.
    ClearCurrentError();
}

bool DBDatabaseField::getColumnFlag() const
{
    VARIANT_BOOL flag = VARIANT_FALSE;
    return m_field && SUCCEEDED(m_field->getColumnFlag(&flag)) && flag != VARIANT_FALSE;
}
