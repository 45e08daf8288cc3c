#include "database/tables/DBDatabaseTable.h"

#include "database/connections/DBConnectionPropertyNames.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QEObjectIdentity.h"
#include "database/engine/QETexts.h"
#include "engines/queryengine/IQEConnection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <atomic>

IMPLEMENT_DYNAMIC(DBDatabaseTable, CSObject)

uint64_t DBDatabaseTable::nextIdentity()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

DBDatabaseTable::DBDatabaseTable(DBDataInterface* owner) : m_owner(owner) {}

DBDatabaseTable::DBDatabaseTable(DBDataInterface* owner, IQETable* table) : m_table(table), m_owner(owner) {}

DBDatabaseTable::DBDatabaseTable(const DBDatabaseTable& other)
    : CSObject(), m_table(other.m_table), m_owner(other.m_owner)
{
}

DBDatabaseTable& DBDatabaseTable::operator=(const DBDatabaseTable& other)
{
    m_table = other.m_table;
    m_owner = other.m_owner;
    return *this;
}

DBDatabaseTable::~DBDatabaseTable() = default;

void DBDatabaseTable::assign(IQETable* table, DBDataInterface* owner)
{
    m_table = ComPtr<IQETable>(table);
    m_owner = owner;
}

BOOL DBDatabaseTable::isEqual(const CSObject* other) const
{
    const auto* table = dynamic_cast<const DBDatabaseTable*>(other);
    return table && isSame(*table);
}

bool DBDatabaseTable::isSame(const DBDatabaseTable& other) const
{
    return SameCOMObject(m_table.get(), other.m_table.get());
}

namespace {

CString tableText(IQETable* table, HRESULT (IQETable::*read)(BSTR*))
{
    if (!table)
        return {};
    return ReadEngineText([&](BSTR* text) { return (table->*read)(text); });
}

} // namespace

CString DBDatabaseTable::getName() const
{
    return tableText(m_table.get(), &IQETable::getName);
}

CString DBDatabaseTable::getAlias() const
{
    return tableText(m_table.get(), &IQETable::getAlias);
}

CString DBDatabaseTable::getSecondName() const
{
    return tableText(m_table.get(), &IQETable::getSecondName);
}

CString DBDatabaseTable::getQualifiedName() const
{
    return tableText(m_table.get(), &IQETable::getQualifiedName);
}

CString DBDatabaseTable::getTableText() const
{
    return tableText(m_table.get(), &IQETable::getTableText);
}

CString DBDatabaseTable::getExtraText() const
{
    return tableText(m_table.get(), &IQETable::getExtraText);
}

CString DBDatabaseTable::getIndexedText(int32_t index) const
{
    if (!m_table)
        return {};
    return ReadEngineText([&](BSTR* text) { return m_table->getIndexedText(index, text); });
}

int32_t DBDatabaseTable::getTableInfoCode() const
{
    LONG code = 0;
    if (!m_table || FAILED(m_table->getInfoCode(&code)))
        return 0;
    return code;
}

uint32_t DBDatabaseTable::setAlias(const CString& alias)
{
    if (!m_table)
        return GetErrorInfoText(E_POINTER);
    return GetErrorInfoText(m_table->setAlias(alias));
}

uint32_t DBDatabaseTable::setTableProperty(const CString& text)
{
    if (!m_table)
        return GetErrorInfoText(E_POINTER);
    return GetErrorInfoText(m_table->setTableProperty(text));
}

void DBDatabaseTable::getDisplayName(CString& text) const
{
    text = getAlias();
    const CString secondName = getSecondName();
    if (secondName.IsEmpty())
        return;
    switch (DBDatabaseOptions::getTableDisplayMode()) {
    case 1:
        text = secondName;
        break;
    case 2:
        text = text + u" [" + secondName + u"]";
        break;
    default:
        break;
    }
}

uint32_t DBDatabaseTable::getConnection(DBDatabaseConnection& connection) const
{
    ComPtr<IQEConnection> engineConnection;
    const HRESULT result = m_table ? m_table->getConnection(engineConnection.out()) : E_POINTER;
    if (FAILED(result))
        return GetErrorInfoText(result);
    connection.assign(engineConnection.get(), m_owner);
    return Status::Ok;
}

namespace {

template <class Read> CString connectionText(const DBDatabaseTable& table, Read&& read)
{
    DBDatabaseConnection connection(table.getOwner());
    if (table.getConnection(connection) != Status::Ok) {
        ClearCurrentError();
        return {};
    }
    return read(connection);
}

} // namespace

CString DBDatabaseTable::getConnectionText() const
{
    return connectionText(*this, [](const DBDatabaseConnection& connection) { return connection.getServerText(); });
}

CString DBDatabaseTable::getConnectionTypeText() const
{
    return connectionText(*this, [](const DBDatabaseConnection& connection) { return connection.getServerTypeText(); });
}

CString DBDatabaseTable::getConnectionDLLName() const
{
    return connectionText(*this, [](const DBDatabaseConnection& connection) { return connection.getDLLName(); });
}

bool DBDatabaseTable::canShowSqlQuery() const
{
    DBDatabaseConnection connection(m_owner);
    if (getConnection(connection) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    return connection.hasBooleanCapability(DBConnectionPropertyNames::CanShowSqlQuery);
}

int32_t DBDatabaseTable::getTableKind() const
{
    LONG kind = 0;
    if (!m_table || FAILED(m_table->getKind(&kind)))
        return 0;
    return kind;
}

bool DBDatabaseTable::isTableKind5() const
{
    return getTableKind() == DBStoredProcedureKind;
}

bool DBDatabaseTable::getCommandState() const
{
    if (getTableKind() != DBCommandTableKind)
        return true;
    VARIANT options;
    VariantInit(&options);
    ComPtr<IQECommandState> state;
    VARIANT_BOOL answer = VARIANT_TRUE;
    if (FAILED(m_table->getCommandState(options, state.out())) || !state || FAILED(state->getState(&answer)))
        return true;
    return answer != VARIANT_FALSE;
}
