#include "commands/formulas/RDNamedFieldCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "platform/nls/CaseFolding.h"

IMPLEMENT_DYNAMIC(RDNamedFieldCommand, RDReportCommand)

RDNamedFieldCommand::RDNamedFieldCommand(RDReportDocument* document, int32_t nameId, int32_t fieldKind)
    : RDReportCommand(document, nameId), m_fieldKind(fieldKind)
{
}

RDFieldDefinitionInterface* RDNamedFieldCommand::findField(const CString& name) const
{
    RDReportDefinition* definition = getReportDefinition();
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    if (!manager || name.IsEmpty())
        return nullptr;
    for (int32_t i = 0; i < manager->getNFields(m_fieldKind); ++i) {
        RDFieldDefinitionInterface* field = manager->getField(m_fieldKind, i);
        if (!field || (m_fieldKind == RDFieldDefinitionInterface::FormulaKind
                          && field->getUseKind() != RDFieldDefinitionInterface::ReportFormula))
            continue;
        if (NamesEqualIgnoringCase(field->getName().view(), name.view()))
            return field;
    }
    return nullptr;
}

uint32_t RDNamedFieldCommand::checkNewName(const CString& name, const RDFieldDefinitionInterface* renamed) const
{
    if (name.IsEmpty())
        return ReportError(EmptyName);
    if (name.Find(u'{') >= 0 || name.Find(u'}') >= 0)
        return ReportError(NameHoldsBrace, 0, name);
    const RDFieldDefinitionInterface* holder = findField(name);
    if (holder && holder != renamed)
        return ReportError(NameTaken, 0, name);
    return Status::Ok;
}

uint32_t RDNamedFieldCommand::renameField(const CString& from, const CString& to)
{
    RDFieldDefinitionInterface* field = findField(from);
    if (!field)
        return ReportError(Status::NotSupported);
    return getReportDefinition()->renameNamedField(field, to);
}

uint32_t RDNamedFieldCommand::changeFieldText(const CString& name, const CString& text, uint32_t syntax)
{
    RDFieldDefinitionInterface* field = findField(name);
    if (!field)
        return ReportError(Status::NotSupported);
    return changeFieldText(field, text, syntax);
}

uint32_t RDNamedFieldCommand::changeFieldText(RDFieldDefinitionInterface* field, const CString& text,
    uint32_t syntax)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !field)
        return ReportError(Status::NotSupported);
    switch (field->getFieldKind()) {
    case RDFieldDefinitionInterface::FormulaKind:
        return definition->changeFormulaText(field, text, syntax);
    case RDFieldDefinitionInterface::CustomFunctionKind:
        return definition->changeCustomFunctionText(field, text, syntax);
    case RDFieldDefinitionInterface::SQLExpressionKind:
        return definition->changeSQLExpressionText(field, text);
    default:
        return ReportError(Status::NotSupported);
    }
}
