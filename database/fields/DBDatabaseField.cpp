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

namespace {

constexpr int32_t DateTimeType = 15;
constexpr int32_t ConvertToString = 0;
constexpr int32_t ConvertToDate = 1;

} // namespace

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
    const auto* field = dynamic_cast<const DBDatabaseField*>(other);
    return field && SameCOMObject(m_field.get(), field->m_field.get());
}

bool DBDatabaseField::isSameField(IUnknown* column) const
{
    return SameCOMObject(m_field.get(), column);
}

int32_t DBDatabaseField::getValueType() const
{
    const int32_t type = DBFieldBase::getValueType();
    if (type != DateTimeType || !m_owner)
        return type;
    switch (m_owner->getDateTimeConversion()) {
    case ConvertToString:
        return 11;
    case ConvertToDate:
        return 9;
    default:
        return type;
    }
}

int32_t DBDatabaseField::getLength() const
{
    const int32_t length = DBFieldBase::getLength();
    if (!m_owner || DBFieldBase::getValueType() != DateTimeType)
        return length;
    switch (m_owner->getDateTimeConversion()) {
    case ConvertToString:
        return 46;
    case ConvertToDate:
        return 4;
    default:
        return length;
    }
}

bool DBDatabaseField::getFlag() const
{
    if (!DBFieldBase::getFlag())
        return false;
    ComPtr<IQETable> table;
    if (getTable(table) != Status::Ok) {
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
    ClearCurrentError();
}

bool DBDatabaseField::getColumnFlag() const
{
    VARIANT_BOOL flag = VARIANT_FALSE;
    return m_field && SUCCEEDED(m_field->getColumnFlag(&flag)) && flag != VARIANT_FALSE;
}
