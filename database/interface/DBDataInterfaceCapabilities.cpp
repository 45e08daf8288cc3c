// What the server of the report's data can do for the report (sorting,
// grouping, selection ... on the server), and the report-level questions
// about the shape of its data.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Variant.h"
#include "report/definition/RDReportDefinition.h"

#include <array>

namespace {

// Answers yes-or-no questions about the report's data source, mostly by looking at the first
// table's connection. Capability questions first rule out reports whose tables or links make a
// single server's answer meaningless, then ask the connection, opening it if needed. A failed
// logon can be remembered in a member, which makes later capability questions fail at once. The
// remaining questions walk the table and link lists and change nothing in them.
constexpr int32_t AsynchronousExecution = 8;

// Callers pass a position counted from 1, so the order is part of the interface: 8 picks index 7,
// "Can Execute Asynchronously", matching the constant above. Inserting a name in the middle would
// shift the numbers after it.
constexpr std::array<const char16_t*, 18> capabilityNames{
    u"Can Push Down Sorting",
    u"Can Push Down Grouping",
    u"Can Push Down Selection",
    u"Can Push Down Or Selections",
    u"Can Push Down Select Is Null",
    u"Can Do Select Distinct",
    u"Expressions Supported",
    u"Can Execute Asynchronously",
    u"Apply Inner Joins First",
    u"Links Are Read Only",
    u"Tables Are Table Joined",
    u"Left Outer Joins Are Supported",
    u"Right Outer Joins Are Supported",
    u"Full Outer Joins Are Supported",
    u"Union Joins Are Supported",
    u"Cross Joins Are Supported",
    u"Can Verify Inexpensively",
    u"Can Handle Parameterized Command",
};

// The flag of a capability value that was read.
uint16_t flagOf(const VARIANT& value)
{
    // A value of another type counts as no, and VARIANT_TRUE, which is -1, becomes 1.
    return value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE ? 1 : 0;
}

} // namespace

// Ok with flag 0 covers both a server that says no and a report for which the server is not asked.
uint32_t DBDataInterface::getServerCapability(int32_t number, uint16_t& flag, bool allowLogon,
    IUnknown* engineObject)
{
    flag = 0;
    if (tablesUseSeveralConnections() || hasExtendedLinks())
        return Status::Ok;
    // Asynchronous execution is the one capability still asked about when a stored procedure or
    // command table is present. This test precedes the range check, so with such a table other
    // numbers end here.
    if (!allTablesPlain() && number != AsynchronousExecution)
        return Status::Ok;
    if (number < 1 || number > static_cast<int32_t>(capabilityNames.size()))
        return ReportError(Status::NotSupported);
    DBDatabaseConnection connection(this);
    if (!getFirstTableConnection(connection))
        return Status::Ok;
    // A remembered failure ends the call before the connection is tried again, sparing the user
    // repeated logons.
    if (m_logOnFailed)
        return ReportError(Status::LogonFailed);
    const CString name = capabilityNames[static_cast<size_t>(number - 1)];
    VARIANT value;
    VariantInit(&value);
    uint32_t status = connection.getCapability(name, value, VT_BOOL, engineObject);
    // An invalid session is final: it is reported as a failed logon, with no attempt to open the
    // connection.
    if (status == Status::LensViewInvalidEnterpriseSession) {
        if (m_rememberLogOnFailure)
            m_logOnFailed = 1;
        VariantClear(&value);
        return ReportError(Status::LogonFailed);
    }
    // Only a failure on a closed connection leads to opening it and asking once more. A failure on
    // an open one is returned unchanged.
    if (status != Status::Ok && !connection.isConnected(true)) {
        ClearCurrentError();
        status = connection.openNoPromptFlag(true, this, allowLogon ? m_logOnPromptMode : 0, true, false);
        if (status != Status::Ok) {
            if (m_rememberLogOnFailure)
                m_logOnFailed = 1;
            VariantClear(&value);
            return status;
        }
        status = connection.getCapability(name, value, VT_BOOL, engineObject);
    }
    if (status == Status::Ok)
        flag = flagOf(value);
    VariantClear(&value);
    return status;
}

// Comparing with the first table is enough, since if all match it there is one connection. Tables
// on A, A and B give true at index 2. A later table whose connection can't be read is passed over;
// if the first can't be read, the answer is false.
bool DBDataInterface::tablesUseSeveralConnections() const
{
    if (m_tables.getSize() < 2)
        return false;
    DBDatabaseConnection first(const_cast<DBDataInterface*>(this));
    if (m_tables.getTable(0)->getConnection(first) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    for (int32_t index = 1; index < m_tables.getSize(); ++index) {
        DBDatabaseConnection other(const_cast<DBDataInterface*>(this));
        if (m_tables.getTable(index)->getConnection(other) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        if (!other.isSame(first))
            return true;
    }
    return false;
}

bool DBDataInterface::tablesUseSeveralDrivers() const
{
    if (m_tables.getSize() < 2)
        return false;
    const CString first = m_tables.getTable(0)->getConnectionDLLName();
    for (int32_t index = 1; index < m_tables.getSize(); ++index) {
        // Driver names are compared without regard to case, so two spellings of one DLL count as
        // the same driver.
        if (m_tables.getTable(index)->getConnectionDLLName().CompareNoCase(first) != 0)
            return true;
    }
    return false;
}

bool DBDataInterface::hasExtendedLinks() const
{
    for (int32_t index = 0; index < m_links.getSize(); ++index) {
        if (m_links.getLink(index)->isExtendedLinkType())
            return true;
    }
    return false;
}

// Plain means a kind from 1 up to, but not including, the command table kind, with stored
// procedures excepted. A report without tables passes.
bool DBDataInterface::allTablesPlain() const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        const int32_t kind = m_tables.getTable(index)->getTableKind();
        if (kind < 1 || kind == DBStoredProcedureKind || kind >= DBCommandTableKind)
            return false;
    }
    return true;
}

// Errors are cleared and become false, so callers can treat a missing connection as an ordinary
// answer.
bool DBDataInterface::getFirstTableConnection(DBDatabaseConnection& connection) const
{
    if (m_tables.isEmpty())
        return false;
    if (m_tables.getTable(0)->getConnection(connection) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    return connection.hasConnection();
}

uint32_t DBDataInterface::isSqlQueryReport(uint16_t& flag) const
{
    // An empty report answers 1. The flag also stays 1 when the connection can't be read, so check
    // the status first.
    flag = 1;
    if (m_tables.isEmpty())
        return Status::Ok;
    DBDatabaseConnection connection(const_cast<DBDataInterface*>(this));
    if (const uint32_t status = m_tables.getTable(0)->getConnection(connection))
        return status;
    flag = connection.isSqlQueryConnection() ? 1 : 0;
    return Status::Ok;
}

void DBDataInterface::getQuotePrefix(CString& prefix) const
{
    // Emptied first, so without a usable connection the caller gets an empty prefix and no
    // leftover text.
    prefix.Empty();
    DBDatabaseConnection connection(const_cast<DBDataInterface*>(this));
    if (getFirstTableConnection(connection))
        prefix = connection.getQuotePrefix();
}

bool DBDataInterface::tableHasUsedFields(const CString& alias) const
{
    const DBDatabaseTable* table = findTableByAlias(alias);
    const auto* manager =
        m_reportDefinition ? dynamic_cast<const RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (!table || !manager)
        return false;
    // The list is needed only for the call; the returned bool is the answer.
    DBDatabaseFieldList unused;
    return table->collectFields(unused, *manager, false);
}

bool DBDataInterface::canShowSqlQuery() const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        const DBDatabaseTable* table = m_tables.getTable(index);
        // Both conditions must hold for the same table: a table able to show its query doesn't
        // count while the report uses none of its fields.
        if (tableHasUsedFields(table->getAlias()) && table->canShowSqlQuery())
            return true;
    }
    return false;
}
