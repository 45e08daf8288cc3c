/*
 * Creates and deletes custom functions, edits their properties and clears their connected flag.
 * The commands hold a function by name, never by pointer, and look it up again on each run. The
 * new and delete commands share makeField, which rebuilds a function from its name, text and
 * syntax. The property commands read a whole CustomFunctionProperties, alter their copy and write
 * it back through setProperties.
 */
#include "commands/formulas/RDCustomFunctionCommands.h"

#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDCustomFunctionFieldCommand, RDNewOrDeleteFieldCommand)
IMPLEMENT_DYNAMIC(RDNewCustomFunctionCommand, RDCustomFunctionFieldCommand)
IMPLEMENT_DYNAMIC(RDDeleteCustomFunctionCommand, RDCustomFunctionFieldCommand)
IMPLEMENT_DYNAMIC(RDChangeCustomFunctionPropertiesCommand, RDNamedFieldCommand)
IMPLEMENT_DYNAMIC(RDDisconnectCustomFunctionCommand, RDNamedFieldCommand)

uint32_t RDCustomFunctionFieldCommand::makeField(bool again)
{
    RDFieldManager* manager = getFieldManager();
    if (!manager)
        return ReportError(Status::NotSupported);
    RDCustomFunctionFieldDefinition* function = nullptr;
    if (uint32_t status = manager->createCustomFunctionField(getFieldName(), function))
        return status;
    // The text must be set before compileMadeField runs, because that call receives only the
    // field.
    function->setFormulaText(getText(), getSyntax());
    // Only the delete command overrides getKeptProperties. A function it makes again takes its
    // saved set whole, including the repositoryStateFlag it had, while a new one falls to the else
    // branch.
    if (const CustomFunctionProperties* kept = getKeptProperties()) {
        function->setProperties(*kept);
    } else {
        // Starts from the properties the fresh function already has, so everything but the flag
        // keeps its initial value.
        CustomFunctionProperties changed = function->getProperties();
        changed.repositoryStateFlag = 1;
        function->setProperties(changed);
    }
    // A function named but not yet written has nothing to compile; its editor gives it a text.
    if (getText().IsEmpty())
        return Status::Ok;
    return compileMadeField(function, again);
}

RDNewCustomFunctionCommand::RDNewCustomFunctionCommand(RDReportDocument* document, const CString& name,
    const CString& text, uint32_t syntax)
    : RDCustomFunctionFieldCommand(document, NameId, RDFieldDefinitionInterface::CustomFunctionKind, false, Hint,
          name, text, syntax)
{
}

// The properties are copied because the function they came from is gone by the time undo has to
// make it again.
RDDeleteCustomFunctionCommand::RDDeleteCustomFunctionCommand(RDReportDocument* document, const CString& name,
    const CString& text, uint32_t syntax, const CustomFunctionProperties& properties)
    : RDCustomFunctionFieldCommand(document, NameId, RDFieldDefinitionInterface::CustomFunctionKind, true, Hint,
          name, text, syntax),
      m_properties(properties)
{
}

RDChangeCustomFunctionPropertiesCommand::RDChangeCustomFunctionPropertiesCommand(RDReportDocument* document,
    const RDCustomFunctionFieldDefinition* function, const CustomFunctionProperties& properties)
    : RDNamedFieldCommand(document, NameId, RDFieldDefinitionInterface::CustomFunctionKind),
      m_newProperties(properties)
{
    // With no function the name stays empty. findField answers none for an empty name, so perform
    // and undo then fail with NotSupported.
    if (function) {
        m_functionName = function->getName();
        m_oldProperties = function->getProperties();
    }
}

RDCustomFunctionFieldDefinition* RDChangeCustomFunctionPropertiesCommand::findFunction() const
{
    // The cast gives null both for a missing field and for one of another class, so callers need a
    // single test.
    return dynamic_cast<RDCustomFunctionFieldDefinition*>(findField(m_functionName));
}

uint32_t RDChangeCustomFunctionPropertiesCommand::perform()
{
    RDCustomFunctionFieldDefinition* function = findFunction();
    if (!function)
        return ReportError(Status::NotSupported);
    if (m_oldProperties == m_newProperties)
        return Status::Ok;
    // Works on a copy: m_newProperties stays as the caller gave it, and a later perform reaches
    // the same result from the same input.
    CustomFunctionProperties given = m_newProperties;
    // The old set with only the new connected flag put in. If fromRepository goes from 1 to 0 and
    // nothing else differs, this equals the new set and repositoryStateFlag stays as given. If
    // another property changed too, the comparison fails and the flag becomes 1.
    CustomFunctionProperties connectedOnly = m_oldProperties;
    connectedOnly.fromRepository = m_newProperties.fromRepository;
    if (!(connectedOnly == m_newProperties))
        given.repositoryStateFlag = 1;
    function->setProperties(given);
    markModified();
    return Status::Ok;
}

uint32_t RDChangeCustomFunctionPropertiesCommand::undo()
{
    RDCustomFunctionFieldDefinition* function = findFunction();
    if (!function)
        return ReportError(Status::NotSupported);
    // Writes the whole old set back, so a repositoryStateFlag that perform raised returns to its
    // earlier value as well.
    function->setProperties(m_oldProperties);
    return Status::Ok;
}

RDDisconnectCustomFunctionCommand::RDDisconnectCustomFunctionCommand(RDReportDocument* document,
    const RDCustomFunctionFieldDefinition* function)
    : RDNamedFieldCommand(document, NameId, RDFieldDefinitionInterface::CustomFunctionKind),
      m_functionName(function ? function->getName() : CString())
{
}

uint32_t RDDisconnectCustomFunctionCommand::perform()
{
    auto* function = dynamic_cast<RDCustomFunctionFieldDefinition*>(findField(m_functionName));
    if (!function)
        return ReportError(Status::NotSupported);
    // Recorded anew on each perform, so undo follows what the latest run really did.
    m_disconnected = function->getProperties().fromRepository != 0;
    if (!m_disconnected)
        return Status::Ok;
    // The properties are read now instead of being kept from construction, so changes made to the
    // others in the meantime are not overwritten.
    CustomFunctionProperties properties = function->getProperties();
    properties.fromRepository = 0;
    function->setProperties(properties);
    markModified();
    return Status::Ok;
}

uint32_t RDDisconnectCustomFunctionCommand::undo()
{
    auto* function = dynamic_cast<RDCustomFunctionFieldDefinition*>(findField(m_functionName));
    if (!function)
        return ReportError(Status::NotSupported);
    if (m_disconnected) {
        CustomFunctionProperties properties = function->getProperties();
        properties.fromRepository = 1;
        function->setProperties(properties);
    }
    return Status::Ok;
}
