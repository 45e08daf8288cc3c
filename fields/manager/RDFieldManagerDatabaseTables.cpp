// The field manager's side of tables that come, go or change their alias:
// the database fields follow the tables the database has now, and every
// text of the report that names a renamed table's fields follows its alias.
#include "fields/manager/RDFieldManager.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldDatabase.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/sections/RDAreaPair.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// What the database layer answers for a column no table has.
constexpr uint32_t MissingColumn = 31811;

// `name` ("alias.field") with its table part `oldAlias` (any case) made
// `newAlias`; false when it names another table.
bool renamedTablePart(const CString& name, const CString& oldAlias, const CString& newAlias, CString& renamed)
{
    const int length = oldAlias.GetLength();
    if (name.GetLength() <= length || name[length] != u'.' || name.Left(length).CompareNoCase(oldAlias) != 0)
        return false;
    renamed = newAlias + name.Mid(length);
    return true;
}

} // namespace

uint32_t RDFieldManager::refreshDatabaseFields(bool tablesRemoved)
{
    const std::unique_ptr<RDFieldDatabase> database = RDFieldDatabase::create(m_definition);
    if (!database)
        return ReportError(Status::MemoryFull);
    bool removed = false;
    CSObjectArray& list = kindList(RDFieldDefinition::DatabaseKind);
    for (int32_t i = list.getSize() - 1; i >= 0; --i) {
        auto* field = static_cast<RDDatabaseFieldDefinition*>(list.getAt(i));
        RDDatabaseColumn column;
        const uint32_t status = database->findColumn(field->getColumn().getQualifiedName(), column);
        if (status == 0) {
            // A column of a table that came back, or one whose type moved.
            const uint32_t oldLength = field->getValueLength();
            const int32_t oldType = field->getValueType();
            field->bindColumn(column);
            if (oldType == field->getValueType() && oldLength != field->getValueLength()) {
                uint32_t length = oldLength;
                field->notifyDependents(RDFieldDefinitionInterface::ValueLengthChangedHint, &length);
            }
            continue;
        }
        if (status != MissingColumn)
            return status;
        ClearCurrentError();
        // A field the report still uses keeps its definition: the removal
        // of its table was refused before it came this far, or it was
        // missing before. An unused one of a table that went goes, its
        // use taken and given back first so that the hosts hear of it.
        if (!tablesRemoved || field->getUseCount() != 0 || field->getHoldCount() != 0)
            continue;
        field->addUse();
        field->releaseUse();
        if (removeDatabaseField(field))
            removed = true;
    }
    if (removed && m_definition && m_definition->getDocument())
        m_definition->getDocument()->setModified(TRUE, FALSE);
    return 0;
}

uint32_t RDFieldManager::renameTable(const CString& oldAlias, const CString& newAlias)
{
    if (oldAlias == newAlias)
        return 0;
    // The texts are rewritten while the fields still answer to the old
    // alias, which is how their references are recognised, and stored once
    // the fields answer to the new one.
    FormulaServices& services = GetFormulaServices();
    std::vector<std::pair<RDFieldDefinitionInterface*, CString>> rewritten;
    const auto rewrite = [&](RDFieldDefinitionInterface* formula) {
        CString text;
        if (formula && !formula->getFormulaText().IsEmpty()
            && services.renameFieldReferences(*formula, oldAlias, newAlias, RDFieldDefinition::DatabaseKind, text))
            rewritten.emplace_back(formula, text);
    };
    if (m_definition) {
        for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection,
                 RDFieldDefinitionInterface::ViewTimeSelection})
            rewrite(m_definition->getSelectionFormula(useKind));
    }
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::FormulaKind); ++i)
        rewrite(getField(RDFieldDefinition::FormulaKind, i));
    CSObjectArray& list = kindList(RDFieldDefinition::DatabaseKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* field = static_cast<RDDatabaseFieldDefinition*>(list.getAt(i));
        if (field->getTableName() == oldAlias)
            field->moveTo(newAlias, field->getFieldName(), field->getValueType());
    }
    for (auto& [formula, text] : rewritten)
        formula->setFormulaText(text, formula->getSyntax());
    // The parameters that list a field's values name it by text.
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::ParameterKind); ++i) {
        auto* parameter = static_cast<RDPromptingVarFieldDefinition*>(getField(RDFieldDefinition::ParameterKind, i));
        CString renamed;
        if (renamedTablePart(parameter->getBrowseFieldName(), oldAlias, newAlias, renamed))
            parameter->setBrowseFieldName(renamed);
    }
    // The conditions of specified groups are texts of their own.
    if (m_definition) {
        for (int32_t i = 0; i < m_definition->getNGroups(); ++i) {
            if (RDGroupAreaPair* group = m_definition->getGroupAreaPair(i))
                group->getGroupOptions().renameTableInConditions(oldAlias, newAlias);
        }
    }
    return 0;
}
