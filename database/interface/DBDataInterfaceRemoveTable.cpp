// The designer's removal of a table whose fields the report may still use,
// and what it asks of the table first: how many used fields come from it
// and which of its fields the links join on.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

#include <new>
#include <vector>

namespace {

constexpr UINT RemoveFileCaption = 16711;
constexpr UINT FieldsInReportQuestion = 17083;

// OK to remove a table whose fields the report shows.
bool userConfirmsRemoval()
{
    return MessageBoxFromResources(RemoveFileCaption, FieldsInReportQuestion,
               MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL) == IDOK;
}

// Appends the link end's field when it belongs to `table`.
uint32_t appendLinkField(const DBDatabaseTable& table, const DBDatabaseField& end, DBDatabaseFieldList& fields)
{
    if (end.getTableAlias().CompareNoCase(table.getAlias()) != 0)
        return Status::Ok;
    auto* field = new (std::nothrow) DBDatabaseField(end.getOwner());
    if (!field)
        return ReportError(Status::MemoryFull);
    if (table.getField(end.getName(), *field) != Status::Ok) {
        delete field;
        ClearCurrentError();
        return Status::Ok;
    }
    if (!fields.add(field)) {
        delete field;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// The report objects that show the field, each holding one use of it.
int32_t objectsShowing(const RDReportDefinition& definition, const RDFieldDefinitionInterface* field)
{
    int32_t count = 0;
    definition.forEveryObject([&count, field](RDReportObject& object) {
        count += object.getFieldDefinition() == field ? 1 : 0;
        return true;
    });
    return count;
}

} // namespace

int32_t DBDataInterface::countFieldsOfTable(const DBDatabaseTable& table) const
{
    const auto* manager =
        m_reportDefinition ? dynamic_cast<const RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (!manager)
        return 0;
    DBDatabaseFieldList fields;
    (void)table.collectFields(fields, *manager, true);
    return fields.getSize();
}

uint32_t DBDataInterface::getFieldsOfTableUsedByLinks(const DBDatabaseTable& table, DBDatabaseFieldList& fields) const
{
    for (int32_t index = m_links.getSize() - 1; index >= 0; --index) {
        const DBDatabaseLink* link = m_links.getLink(index);
        DBDatabaseField from(const_cast<DBDataInterface*>(this));
        DBDatabaseField to(const_cast<DBDataInterface*>(this));
        if (link->getFromField(from) != Status::Ok || link->getToField(to) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        for (const DBDatabaseField* end : {&from, &to}) {
            if (const uint32_t status = appendLinkField(table, *end, fields))
                return status;
        }
    }
    return Status::Ok;
}

uint32_t DBDataInterface::removeTable(DBDatabaseTable* table, int16_t fieldsMayBeRemoved, bool& askFirst)
{
    if (const uint32_t busy = refuseWhileBusy())
        return busy;
    if (!table || m_tables.find(table) < 0)
        return ReportError(Status::TableNotFound, 0, table ? table->getAlias() : CString());
    auto* manager = m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    DBDatabaseFieldList fields;
    if (manager)
        (void)table->collectFields(fields, *manager, true);
    // Every check comes before the first change, so that a refusal or a
    // cancel leaves the report as it was.
    std::vector<RDDatabaseFieldDefinition*> used;
    if (!fields.isEmpty()) {
        if (!fieldsMayBeRemoved)
            return ReportError(Status::TableFieldsInUse, 0, table->getName());
        for (int32_t index = 0; index < fields.getSize(); ++index) {
            RDDatabaseFieldDefinition* definition =
                manager->findDatabaseField(table->getAlias(), fields.getField(index)->getName());
            // Only the objects showing a field can go with it: a field a
            // formula, group or summary still names would leave a report
            // that cannot be saved.
            if (!definition || definition->getUseCount() > objectsShowing(*m_reportDefinition, definition))
                return ReportError(Status::TableFieldsInUse, 0, table->getName());
            used.push_back(definition);
        }
        if (askFirst) {
            askFirst = false;
            if (!userConfirmsRemoval())
                return ReportError(Status::UserCancelled);
        }
    }
    if (const uint32_t status = recordNotUndoableChange())
        return status;
    for (RDDatabaseFieldDefinition* definition : used) {
        if (definition->getUseCount() == 0)
            continue;
        if (const uint32_t status = m_reportDefinition->removeObjectsUsingField(definition))
            return status;
    }
    if (RDReportDocument* document = m_reportDefinition ? m_reportDefinition->getDocument() : nullptr) {
        RDReportDocument* top = document->getTopLevelReportDocument();
        // What the subreports of the main report linked to may have gone with the table.
        if (top != document && top->getReportDefinition())
            (void)top->getReportDefinition()->refreshSubreportObjects();
    }
    // The parameter information of a table is kept under its alias.
    const CString alias = table->getAlias();
    if (const uint32_t status = removeTable(table))
        return status;
    removePromptingVarGroup(alias);
    return manager ? manager->refreshDatabaseFields(true) : Status::Ok;
}
