/*
 * Supplies name-based lookup, name checks, renaming, text changes and removal to the commands on
 * named fields. Nearly everything starts at findField, which searches the current fields of the
 * command's kind, so no field pointer is held between calls. Renames and text changes are passed
 * to the report definition, while removal goes to the field manager and then reports the change
 * here.
 */
#include "commands/formulas/RDNamedFieldCommand.h"

#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/formulas/FormulaServices.h"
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
    // An empty name never matches, so a command built without a field fails its lookup cleanly.
    if (!manager || name.IsEmpty())
        return nullptr;
    for (int32_t i = 0; i < manager->getNFields(m_fieldKind); ++i) {
        RDFieldDefinitionInterface* field = manager->getField(m_fieldKind, i);
        // Formulas with another use kind are passed over, so they neither get found nor block a
        // new name in checkNewName.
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
    // Tested first because findField answers none for an empty name, which would otherwise look
    // like a free one.
    if (name.IsEmpty())
        return ReportError(EmptyName);
    if (name.Find(u'{') >= 0 || name.Find(u'}') >= 0)
        return ReportError(NameHoldsBrace, 0, name);
    const RDFieldDefinitionInterface* holder = findField(name);
    // Finding the renamed field itself is no conflict. Renaming "total" to "Total" finds the same
    // field, since case is ignored, and is allowed. With no renamed field, any holder is a
    // conflict.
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
    // Goes by the field's own kind, not the command's m_fieldKind. SQL expressions take no syntax,
    // and a kind without a case here, such as a parameter, is refused.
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

uint32_t RDNamedFieldCommand::checkText(const RDFieldDefinitionInterface& field, const CString& text,
    uint32_t syntax) const
{
    if (field.getFieldKind() == RDFieldDefinitionInterface::SQLExpressionKind)
        return Status::Ok;
    // Compiles the candidate text against the field before a change is made, so a caller can turn
    // down a bad text first.
    const FormulaCompileResult result = GetFormulaServices().compileReplacementText(field, text, syntax);
    // If the current error already has the compiler's code it is left in place, because reporting
    // the code again would replace the detailed record with a bare one.
    if (result.status == 0)
        return Status::Ok;
    // The compiler's own record carries the place of the failure.
    return GetCurrentError().getCode() == result.status ? result.status : ReportError(result.status);
}

uint32_t RDNamedFieldCommand::removeField(const CString& name, int32_t hint)
{
    RDFieldDefinitionInterface* field = findField(name);
    if (!field)
        return ReportError(Status::NotSupported);
    // The hint is sent only after the delete succeeds, so hosts are not told of a removal that did
    // not happen.
    if (!getReportDefinition()->getFieldManager()->deleteField(field))
        return ReportError(Status::NotSupported);
    reportChange(hint);
    return Status::Ok;
}

void RDNamedFieldCommand::reportChange(int32_t hint) const
{
    getDocument()->fireChange(nullptr, hint, nullptr);
    markModified();
}

RDFieldManager* RDNamedFieldCommand::getFieldManager() const
{
    RDReportDefinition* definition = getReportDefinition();
    // The definition hands out the manager by its interface; callers must expect null when there
    // is no definition or the manager is of another class.
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}
