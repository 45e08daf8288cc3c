// The remembered parameter values looked up by parameter field, and the
// questions about which table parameters the report has fields for.
#include "database/interface/DBDataInterface.h"

#include "database/engine/QEObjectIdentity.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <memory>

// Returns the first match in group order. The item still belongs to its group in m_promptingVars,
// so the pointer lasts no longer than that group and a change through it changes the remembered
// value.
DBPromptingVarValueItem* DBDataInterface::findPromptingVarValue(uint16_t fieldId) const
{
    for (int32_t group = 0; group < m_promptingVars.getSize(); ++group) {
        const DSPromptingVarInfo& values = static_cast<DBPromptingVarInfo*>(m_promptingVars.getAt(group))->getValues();
        for (int32_t value = 0; value < values.getSize(); ++value) {
            auto* item = dynamic_cast<DBPromptingVarValueItem*>(values.getAt(value));
            if (item && item->getParameterFieldId() == fieldId)
                return item;
        }
    }
    return nullptr;
}

// Unlike findPromptingVarValue, this goes through every group: a field with values under two
// tables gives two copies and `copied` is 2. On failure the copies made so far stay in `copies`,
// and `copied` counts them.
uint32_t DBDataInterface::collectPromptingVarValues(uint16_t fieldId, DSPromptingVarInfo& copies,
    int32_t& copied) const
{
    copied = 0;
    for (int32_t group = 0; group < m_promptingVars.getSize(); ++group) {
        const DSPromptingVarInfo& values = static_cast<DBPromptingVarInfo*>(m_promptingVars.getAt(group))->getValues();
        for (int32_t value = 0; value < values.getSize(); ++value) {
            const auto* item = dynamic_cast<const DBPromptingVarValueItem*>(values.getAt(value));
            if (!item || item->getParameterFieldId() != fieldId)
                continue;
            std::unique_ptr<DBPromptingVarValueItem> copy(item->clone());
            // A failed clone and a failed add are reported alike; the unique_ptr frees a copy the
            // list did not take.
            if (!copy || !copies.add(copy.get()))
                return ReportError(Status::MemoryFull);
            copy.release();
            ++copied;
        }
    }
    return Status::Ok;
}

// One parameter with a field of its name is enough. No report definition, or parameters that
// cannot be read, counts as false and leaves no error set.
bool DBDataInterface::tableHasParameterFields(const DBDatabaseTable& table) const
{
    const auto* fields =
        m_reportDefinition ? dynamic_cast<const RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (!fields)
        return false;
    DBParameterList parameters;
    if (table.getParameters(parameters, true) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    for (int32_t index = 0; index < parameters.getSize(); ++index) {
        if (fields->findPromptingVarFieldByName(parameters.getParameter(index)->getName()))
            return true;
    }
    return false;
}

// Two parameters are the same when they stand for the same engine object, whatever their names, so
// parameters called "Id" on two tables are both kept. False means the list did not take
// `parameter`, either as a duplicate or because add failed. `parameter` must not be null.
bool AddParameterIfNew(DBParameter* parameter, DBParameterList& parameters)
{
    // Held for the whole loop, so the interface stays alive while the others are compared with it.
    const ComPtr<IQEFieldBase> added = parameter->getFieldInterface();
    for (int32_t index = 0; index < parameters.getSize(); ++index) {
        if (SameCOMObject(parameters.getParameter(index)->getFieldInterface().get(), added.get()))
            return false;
    }
    return parameters.add(parameter);
}
