// The one way a table enters the report: an engine table taken from a
// connection gets an alias no other report table has, joins the report's
// tables, brings its extra tables with it, and the document forgets its
// undo history.
#include "database/interface/DBDataInterface.h"

#include "database/engine/QEFailures.h"
#include "database/fields/DBDatabaseField.h"
#include "database/lists/RDNotUndoableCommand.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

constexpr UINT DatabaseWarningCaption = 17499;
constexpr UINT DuplicateAliasQuestion = 24380;

// Yes to another alias of a table already in the report.
bool userWantsAnotherAlias(const CString& qualifiedName)
{
    return MessageBoxFromResources(DatabaseWarningCaption, DuplicateAliasQuestion,
               MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_TASKMODAL, {qualifiedName, qualifiedName})
        == IDYES;
}

VARIANT indexKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

} // namespace

uint32_t DBDataInterface::addReportTable(IQETable* table, const ReportTableOptions& options, IQECollection* extraTables,
    int32_t& addedAt)
{
    addedAt = -1;
    if (!table)
        return ReportError(Status::NotSupported);
    if (const uint32_t busy = refuseWhileBusy())
        return busy;
    DBDatabaseTable given(this, table);
    if (options.connectFirst) {
        uint16_t prompted = 0;
        if (const uint32_t status = openTableConnection(true, given, prompted, false, true, false))
            return status;
    }
    QERef<IQETable> adding(table);
    if (options.copyTable) {
        adding.reset();
        if (const uint32_t status = ReportQEFailure(table->copy(adding.out())))
            return status;
    }
    DBDatabaseTable added(this, adding.get());
    CString alias = added.getAlias();
    if (const DBDatabaseTable* holder = findTableByAlias(alias)) {
        if (options.askAboutDuplicate && !userWantsAnotherAlias(holder->getQualifiedName()))
            return ReportError(Status::UserCancelled);
        // Blanks around the alias do not tell it apart, so they are not kept
        // in the numbered one either.
        alias.TrimLeft();
        alias.TrimRight();
        alias = makeUniqueTableAlias(alias);
        if (const uint32_t status = added.setAlias(alias))
            return status;
    }
    const int32_t position = options.position < 0 ? m_tables.getSize() : options.position;
    if (const uint32_t status = addTable(adding.get(), position))
        return status;
    if (const uint32_t status = addExtraTables(added, extraTables))
        return status;
    QERef<IQEConnection> connection;
    if (const uint32_t status = ReportQEFailure(adding->getConnection(connection.out())))
        return status;
    if (const uint32_t status = buildConnectionParameterFields(connection.get()))
        return status;
    addedAt = position;
    return recordNotUndoableChange();
}

uint32_t DBDataInterface::addExtraTables(const DBDatabaseTable& added, IQECollection* extraTables)
{
    if (!extraTables) {
        // Lets the engine prepare the tables it relates to this one.
        QERef<IQECollection> related;
        (void)added.get()->getRelatedTables(related.out());
        ClearCurrentError();
        return Status::Ok;
    }
    LONG count = 0;
    if (const uint32_t status = ReportQEFailure(extraTables->getCount(&count)))
        return status;
    if (count <= 0)
        return Status::Ok;
    DBDatabaseField first;
    if (const uint32_t status = added.getFieldAt(0, first))
        return status;
    for (LONG index = 0; index < count; ++index) {
        QERef<IDispatch> item;
        const VARIANT key = indexKey(index);
        if (const uint32_t status = ReportQEFailure(extraTables->getItem(key, item.out())))
            return status;
        auto extra = QERef<IQETable>::query(item.get(), IID_IQETable);
        if (!extra)
            return ReportError(Status::NotSupported);
        DBDatabaseField extraFirst;
        if (DBDatabaseTable(this, extra.get()).getFieldAt(0, extraFirst) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        // An extra table joins the new one as an inner equal join.
        if (const uint32_t status = addTable(extra.get(), -1))
            return status;
        if (const uint32_t status = addLinkBetweenFields(first, extraFirst, QELinkEqual, QELinkInner))
            return status;
    }
    return Status::Ok;
}

uint32_t DBDataInterface::addLinkBetweenFields(const DBDatabaseField& from, const DBDatabaseField& to, LONG comparison,
    LONG linkType)
{
    QERef<IQELink> link;
    if (!m_engine)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = ReportQEFailure(m_engine->newLink(link.out())))
        return status;
    HRESULT result = link->setFromField(from.get());
    if (SUCCEEDED(result))
        result = link->setToField(to.get());
    if (SUCCEEDED(result))
        result = link->setOperator(comparison);
    if (SUCCEEDED(result))
        result = link->setLinkType(linkType);
    if (const uint32_t status = ReportQEFailure(result))
        return status;
    return addLink(link.get());
}

uint32_t DBDataInterface::recordNotUndoableChange()
{
    RDReportDocument* document = m_reportDefinition ? m_reportDefinition->getDocument() : nullptr;
    if (!document)
        return Status::Ok;
    auto* command = new (std::nothrow) RDNotUndoableCommand(document);
    if (!command)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = document->executeCommand(command))
        return status;
    document->setModified(TRUE, FALSE);
    return Status::Ok;
}
