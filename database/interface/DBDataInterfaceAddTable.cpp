// The one way a table enters the report: an engine table taken from a
// connection gets an alias no other report table has, joins the report's
// tables, brings its extra tables with it, and the document forgets its
// undo history.
#include "database/interface/DBDataInterface.h"

#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/fields/DBDatabaseField.h"
#include "database/lists/RDNotUndoableCommand.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

// Admits an engine table to the report in stages whose order matters: connect, copy, settle the
// alias, insert, bring in extra tables and connection parameter fields, then settle parameter
// values. The final alias is the thread through it, since the undo of a failed parameter step
// finds the table by that name. Parameter values travel in one variant from where they are
// gathered to the engine call that takes them. Extra tables are tied in by links between first
// fields, built by the same helpers that serve other links. A completed addition ends with a
// command on the report document, if there is one.
constexpr UINT DatabaseWarningCaption = 17499;
constexpr UINT DuplicateAliasQuestion = 24380;

// Yes to another alias of a table already in the report.
bool userWantsAnotherAlias(const CString& qualifiedName)
{
    // The second button is the default, so pressing Enter without reading answers No. Whatever
    // answer is not IDYES counts as a refusal.
    return MessageBoxFromResources(DatabaseWarningCaption, DuplicateAliasQuestion,
               MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_TASKMODAL, {qualifiedName, qualifiedName})
        == IDYES;
}

// The key holds a plain VT_I4 and owns no memory, so callers need no VariantClear for it.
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
    // Refused before anything is opened, copied or inserted, so a busy interface is left as it
    // was.
    if (const uint32_t busy = refuseWhileBusy())
        return busy;
    // Connecting works on the table as given and comes before the copy, so the copy is taken from
    // a table whose connection has already been opened.
    DBDatabaseTable given(this, table);
    if (options.connectFirst) {
        uint16_t prompted = 0;
        if (const uint32_t status = openTableConnection(true, given, prompted, false, true, false))
            return status;
    }
    ComPtr<IQETable> adding(table);
    if (options.copyTable) {
        adding.reset();
        if (const uint32_t status = GetErrorInfoText(table->copy(adding.out())))
            return status;
    }
    // From here on the work is done on the copy if one was made, otherwise on the caller's own
    // table, which then also receives the new alias.
    DBDatabaseTable added(this, adding.get());
    CString alias = added.getAlias();
    if (const DBDatabaseTable* holder = findTableByAlias(alias)) {
        if (options.askAboutDuplicate && !userWantsAnotherAlias(holder->getQualifiedName()))
            return ReportError(Status::UserCancelled);
        // Blanks around the alias do not tell it apart, so they are not kept
        // in the numbered one either.
        alias.TrimLeft();
        alias.TrimRight();
        // The local alias must follow the table's new one. The failure paths below remove by this
        // name, and with the old name they would hit the table that already held it.
        alias = makeUniqueTableAlias(alias);
        if (const uint32_t status = added.setAlias(alias))
            return status;
    }
    // A negative position means the end: with three tables in the report, -1 becomes 3, the index
    // the new table will have. It is fixed before extra tables join, so it still names the main
    // table afterwards.
    const int32_t position = options.position < 0 ? m_tables.getSize() : options.position;
    if (const uint32_t status = addTable(adding.get(), position))
        return status;
    if (const uint32_t status = addExtraTables(added, extraTables))
        return status;
    ComPtr<IQEConnection> connection;
    if (const uint32_t status = GetErrorInfoText(adding->getConnection(connection.out())))
        return status;
    if (const uint32_t status = buildConnectionParameterFields(connection.get()))
        return status;
    ScopedVariant values;
    bool collected = false;
    // Without this option no values are gathered, collected stays false and the engine is given
    // none.
    if (options.handleParameters) {
        if (const uint32_t status = takeParameterValues(added, options, *values.ptr(), collected)) {
            removeAddedTable(alias);
            return status;
        }
    }
    VARIANT setting;
    VariantInit(&setting);
    setting.vt = VT_I2;
    setting.iVal = static_cast<SHORT>(m_reportDefinition ? m_reportDefinition->getCompatibilityFlag() : 0);
    if (const uint32_t status = GetErrorInfoText(adding->setReportSetting(setting)))
        return status;
    if (collected) {
        // The engine requires four places for its answers; only the HRESULT is looked at.
        LONG answers[4] = {0, 0, 0, 0};
        const HRESULT result = adding->setParameterValues(values.get(), &answers[0], &answers[1], &answers[2],
            &answers[3]);
        if (FAILED(result)) {
            // The status is taken before the removal, which runs further calls with errors of
            // their own.
            const uint32_t status = GetErrorInfoText(result);
            removeAddedTable(alias);
            return status;
        }
    }
    // Set only after the insertion and the parameter steps have succeeded; each earlier return
    // leaves it at -1.
    addedAt = position;
    return recordNotUndoableChange();
}

void DBDataInterface::removeAddedTable(const CString& alias)
{
    // The failure that made the table go is the one reported.
    const CSErrorInfoRef failure = GetCurrentError();
    if (removeTableByAlias(alias) != Status::Ok)
        ClearCurrentError();
    SetCurrentError(failure);
}

// Decides where the values come from, in fixed order: existing parameter fields, a replaced
// table's prompting variables, values given by the caller, then the parameters' defaults. An Ok
// status with collected false means there is nothing to hand to the engine.
uint32_t DBDataInterface::takeParameterValues(const DBDatabaseTable& added, const ReportTableOptions& options,
    VARIANT& values, bool& collected)
{
    collected = false;
    DBParameterList parameters;
    if (const uint32_t status = added.getParameters(parameters, true))
        return status;
    // One parameter with a matching field is enough to leave the whole list alone.
    if (parameters.isEmpty() || tableHasParameterFields(parameters))
        return Status::Ok;
    if (options.takeOverPromptingVars) {
        // The replaced table's remembered values now belong to this one.
        const CString replaced = m_replacedTableAlias;
        // Emptied at once, so the remembered alias is used for one table only and a later addition
        // cannot rename the group again.
        m_replacedTableAlias.Empty();
        if (!replaced.IsEmpty())
            renamePromptingVarGroup(replaced, added.getAlias());
        return Status::Ok;
    }
    if (options.givenParameterValues) {
        // VariantCopy duplicates the contents, so the caller keeps ownership of its own variant.
        if (FAILED(VariantCopy(&values, options.givenParameterValues)))
            return ReportError(Status::MemoryFull);
        collected = true;
        return Status::Ok;
    }
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(parameters.getSize()));
    if (!array)
        return ReportError(Status::MemoryFull);
    // The array goes into the caller's variant before it is filled, so an early return from the
    // loop leaves it with an owner. Two parameters give elements 0 and 1.
    values.vt = VT_ARRAY | VT_VARIANT;
    values.parray = array;
    for (LONG index = 0; index < static_cast<LONG>(parameters.getSize()); ++index) {
        ScopedVariant value;
        bool noValue = true;
        (void)parameters.getParameter(index)->getDefaultValue(nullptr, 0, noValue, value.ptr());
        // Without a default the user would be asked; no one answers here.
        if (value.get().vt == VT_EMPTY || value.get().vt == VT_NULL)
            return ReportError(Status::UserCancelled);
        // SafeArrayPutElement stores a copy, which lets the local value end with each pass.
        if (FAILED(SafeArrayPutElement(array, &index, value.ptr())))
            return ReportError(Status::MemoryFull);
    }
    collected = true;
    return Status::Ok;
}

bool DBDataInterface::tableHasParameterFields(const DBParameterList& parameters) const
{
    // Without a report definition, or with a manager of another type, this is null and only the
    // waiting fields are searched.
    const RDFieldManager* manager =
        m_reportDefinition ? dynamic_cast<const RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    for (int32_t index = 0; index < parameters.getSize(); ++index) {
        const CString name = parameters.getParameter(index)->getName();
        if (manager && manager->findPromptingVarFieldByName(name))
            return true;
        for (int32_t field = 0; field < m_promptingVarFields.getSize(); ++field) {
            // The static cast holds only as long as the waiting list contains nothing but field
            // definitions.
            const auto* waiting = static_cast<const RDFieldDefinition*>(m_promptingVarFields.getAt(field));
            if (waiting->getName().CompareNoCase(name) == 0)
                return true;
        }
    }
    return false;
}

// Parameters are refreshed before procedures, and a failure in the first keeps the second from
// running. The changed result is not passed on.
uint32_t DBDataInterface::afterReportOpened()
{
    uint16_t changed = 0;
    if (const uint32_t status = refreshChangedParameters(false, changed))
        return status;
    return refreshChangedProcedures(false, changed);
}

uint32_t DBDataInterface::addExtraTables(const DBDatabaseTable& added, IQECollection* extraTables)
{
    // A null collection and an empty one differ: null asks the engine for related tables and
    // ignores the outcome, while an empty one does nothing.
    if (!extraTables) {
        // Lets the engine prepare the tables it relates to this one.
        ComPtr<IQECollection> related;
        (void)added.get()->getRelatedTables(related.out());
        ClearCurrentError();
        return Status::Ok;
    }
    LONG count = 0;
    if (const uint32_t status = GetErrorInfoText(extraTables->getCount(&count)))
        return status;
    if (count <= 0)
        return Status::Ok;
    // This field is the starting end of every link made below. If it can't be read, no extra table
    // is added.
    DBDatabaseField first;
    if (const uint32_t status = added.getFieldAt(0, first))
        return status;
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        const VARIANT key = indexKey(index);
        if (const uint32_t status = GetErrorInfoText(extraTables->getItem(key, item.out())))
            return status;
        auto extra = ComPtr<IQETable>::query(item.get(), IID_IQETable);
        if (!extra)
            return ReportError(Status::NotSupported);
        DBDatabaseField extraFirst;
        // An extra table whose first field can't be read is skipped, and its error cleared so that
        // it doesn't linger as the current one. Of three extras with an unreadable second, two
        // join, with two links.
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

uint32_t DBDataInterface::makeLinkBetweenFields(const DBDatabaseField& from, const DBDatabaseField& to,
    LONG comparison, LONG linkType, ComPtr<IQELink>& link) const
{
    link.reset();
    if (!m_engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQELink> made;
    if (const uint32_t status = GetErrorInfoText(m_engine->newLink(made.out())))
        return status;
    // A successful call that yields no link is turned into E_POINTER. Each later setter runs only
    // if the one before succeeded, so the first failure is the one reported.
    HRESULT result = made ? made->setFromField(from.get()) : E_POINTER;
    if (SUCCEEDED(result))
        result = made->setToField(to.get());
    if (SUCCEEDED(result))
        result = made->setOperator(comparison);
    if (SUCCEEDED(result))
        result = made->setLinkType(linkType);
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    // Handed out only when fully set up; on failure the caller's pointer stays empty.
    link = made;
    return Status::Ok;
}

uint32_t DBDataInterface::addLinkBetweenFields(const DBDatabaseField& from, const DBDatabaseField& to, LONG comparison,
    LONG linkType)
{
    ComPtr<IQELink> link;
    if (const uint32_t status = makeLinkBetweenFields(from, to, comparison, linkType, link))
        return status;
    return addLink(link.get());
}

uint32_t DBDataInterface::recordNotUndoableChange()
{
    RDReportDocument* document = m_reportDefinition ? m_reportDefinition->getDocument() : nullptr;
    // With no document there is no undo history to deal with, which counts as success.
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
