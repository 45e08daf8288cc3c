// The parameters of the report's tables and connections, and the groups of
// parameter values remembered for command and stored-procedure tables.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "fields/definitions/RDFieldManager.h"
#include "fields/definitions/RDPromptingVarFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <memory>
#include <new>

namespace {

DBPromptingVarInfo* groupAt(const DBPromptingVarInfoList& groups, int32_t index)
{
    return static_cast<DBPromptingVarInfo*>(groups.getAt(index));
}

} // namespace

void DBDataInterface::addPromptingVarGroup(const CString& name, DSPromptingVarInfo* values)
{
    std::unique_ptr<DSPromptingVarInfo> taken(values);
    if (!taken || taken->isEmpty())
        return;
    removePromptingVarGroup(name);
    if (appendPromptingVarGroup(name, taken.release()) != Status::Ok)
        ClearCurrentError();
}

uint32_t DBDataInterface::appendPromptingVarGroup(const CString& name, DSPromptingVarInfo* values)
{
    std::unique_ptr<DSPromptingVarInfo> taken(values);
    if (!taken || taken->isEmpty())
        return Status::Ok;
    auto* group = new (std::nothrow) DBPromptingVarInfo(name, taken.get());
    if (!group)
        return ReportError(Status::MemoryFull);
    taken.release();
    if (!m_promptingVars.add(group)) {
        delete group;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

void DBDataInterface::removePromptingVarGroup(const CString& name)
{
    for (int32_t index = m_promptingVars.getSize() - 1; index >= 0; --index) {
        if (name.IsEmpty()) {
            m_promptingVars.deleteAt(index);
        } else if (groupAt(m_promptingVars, index)->getName().CompareNoCase(name) == 0) {
            m_promptingVars.deleteAt(index);
            return;
        }
    }
}

void DBDataInterface::renamePromptingVarGroup(const CString& oldName, const CString& newName)
{
    for (int32_t index = 0; index < m_promptingVars.getSize(); ++index) {
        DBPromptingVarInfo* group = groupAt(m_promptingVars, index);
        if (group->getName().CompareNoCase(oldName) == 0) {
            group->setName(newName);
            return;
        }
    }
}

uint32_t DBDataInterface::nameUnnamedGroups()
{
    RDFieldManager* fields =
        m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    for (int32_t index = 0; index < m_promptingVars.getSize(); ++index) {
        DBPromptingVarInfo* group = groupAt(m_promptingVars, index);
        const DSPromptingVarInfo& values = group->getValues();
        for (int32_t value = 0; value < values.getSize(); ++value) {
            auto* item = dynamic_cast<DBPromptingVarValueItem*>(values.getAt(value));
            if (!item)
                continue;
            if (const uint32_t status = item->resolve(fields))
                return status;
            if (!group->getName().IsEmpty())
                continue;
            DBParameterList parameters;
            if (collectTableParameters(item->getParameterFieldName(), parameters) != Status::Ok) {
                ClearCurrentError();
                continue;
            }
            if (!parameters.isEmpty())
                group->setName(parameters.getParameter(0)->getTableAlias());
        }
    }
    return Status::Ok;
}

uint32_t DBDataInterface::collectTableParameters(const CString& name, DBParameterList& parameters) const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        auto parameter = std::unique_ptr<DBParameter>(new (std::nothrow) DBParameter(const_cast<DBDataInterface*>(this)));
        if (!parameter)
            return ReportError(Status::MemoryFull);
        const uint32_t status = m_tables.getTable(index)->getParameter(name, *parameter);
        // A table without the parameter is passed over.
        if (status == Status::ParameterNotFound) {
            ClearCurrentError();
            continue;
        }
        if (status != Status::Ok)
            return status;
        if (!parameters.add(parameter.get()))
            return ReportError(Status::MemoryFull);
        parameter.release();
    }
    return Status::Ok;
}

uint32_t DBDataInterface::collectAllTableParameters(DBParameterList& parameters, bool inputsOnly) const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        if (const uint32_t status = m_tables.getTable(index)->getParameters(parameters, inputsOnly))
            return status;
    }
    return Status::Ok;
}

uint32_t DBDataInterface::collectConnectionParameters(DBParameterList& parameters) const
{
    DBDatabaseConnectionList connections;
    if (const uint32_t status = collectConnections(connections))
        return status;
    for (int32_t index = 0; index < connections.getSize(); ++index) {
        QERef<IQECollection> collection;
        if (const uint32_t status
            = ReportQEFailure(connections.getConnection(index)->get()->getParameters(collection.out())))
            return status;
        LONG count = 0;
        if (const uint32_t status = ReportQEFailure(collection->getCount(&count)))
            return status;
        for (LONG item = 0; item < count; ++item) {
            QERef<IDispatch> engineParameter;
            if (const uint32_t status = ReportQEFailure(collection->getItem(IndexKey(item), engineParameter.out())))
                return status;
            auto* parameter = new (std::nothrow) DBParameter(engineParameter.get(), const_cast<DBDataInterface*>(this));
            if (!parameter || !parameters.add(parameter)) {
                delete parameter;
                return ReportError(Status::MemoryFull);
            }
        }
    }
    return Status::Ok;
}

uint32_t DBDataInterface::buildConnectionParameterFields(IQEConnection* connection)
{
    QERef<IQECollection> collection;
    if (const uint32_t status = ReportQEFailure(connection->getParameters(collection.out())))
        return status;
    LONG count = 0;
    if (const uint32_t status = ReportQEFailure(collection->getCount(&count)))
        return status;
    RDFieldManager* manager =
        m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    for (LONG item = 0; item < count; ++item) {
        QERef<IDispatch> engineParameter;
        if (const uint32_t status = ReportQEFailure(collection->getItem(IndexKey(item), engineParameter.out())))
            return status;
        const DBParameter parameter(engineParameter.get(), this);
        auto field = std::unique_ptr<RDPromptingVarFieldDefinition>(
            new (std::nothrow) RDPromptingVarFieldDefinition(manager));
        if (!field)
            return ReportError(Status::MemoryFull);
        field->setName(parameter.getName());
        if (const uint32_t status = field->setValueType(parameter.getValueType()))
            return status;
        field->setEnableMultipleValues(parameter.allowsMultipleValues() ? 1 : 0);
        const bool discrete = parameter.allowsDiscreteValues();
        const bool range = parameter.allowsRangeValues();
        field->setDiscreteOrRangeKind(discrete ? 1 : 0, range ? 1 : 0, discrete && range ? 1 : 0);
        field->setEnableNullValue(parameter.allowsNullValue() ? 1 : 0);
        if (!m_promptingVarFields.add(field.get()))
            return ReportError(Status::MemoryFull);
        field.release();
    }
    return Status::Ok;
}

void DBDataInterface::clearPromptingVarFields(bool deleteThem)
{
    if (deleteThem)
        m_promptingVarFields.deleteAll();
    else
        (void)m_promptingVarFields.setSize(0);
}
