#include "designer/formula/RunFormulaWorkshop.h"

#include "commands/formulas/RDFormulaFieldCommands.h"
#include "commands/formulas/RDSQLExpressionCommands.h"
#include "database/interface/DBDataInterface.h"
#include "designer/formula/VGeneralEditorController.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"

#include <new>

namespace {

RDReportDocument* workshopDocumentOf(const FormulaWorkshopRequest& request)
{
    RDReportDefinition* definition = request.fieldManager ? request.fieldManager->getReportDefinition() : nullptr;
    return definition ? definition->getDocument() : nullptr;
}

RDFormulaFieldDefinition* workshopFormulaOf(RDFieldDefinitionInterface* field)
{
    return field ? dynamic_cast<RDFormulaFieldDefinition*>(field->asFieldDefinition()) : nullptr;
}

// The formatting formula of the request, made when it has none, with a use
// for the request and bound to its owner.
bool prepareFormattingRequest(FormulaWorkshopRequest& request)
{
    auto* owner = dynamic_cast<RDReportObject*>(request.owner);
    if (!request.field) {
        auto* manager = dynamic_cast<RDFieldManager*>(request.fieldManager);
        RDFormulaFieldDefinition* made = nullptr;
        // Made with its one use.
        if (CreateConditionFormulaField(manager, CString(), request.valueChoice,
                static_cast<int32_t>(request.attribute), owner, made)) {
            ClearCurrentError();
            return false;
        }
        request.field = made;
    } else {
        request.field->addUse();
    }
    if (const uint32_t status = AttachConditionFormula(workshopFormulaOf(request.field), owner); status)
        ClearCurrentError();
    return true;
}

// The request's new field added by its command; false after showing why not.
bool prepareAddFirstRequest(FormulaWorkshopRequest& request)
{
    RDReportDocument* document = workshopDocumentOf(request);
    RDFieldDefinitionInterface* field = request.field;
    CSCommand* command = nullptr;
    if (document && field && field->getFieldKind() == RDFieldDefinitionInterface::FormulaKind)
        command = new (std::nothrow)
            RDNewFormulaCommand(document, field->getName(), field->getFormulaText(), field->getSyntax());
    else if (document && field && field->getFieldKind() == RDFieldDefinitionInterface::SQLExpressionKind)
        command = new (std::nothrow) RDNewSQLExpressionCommand(document, field->getName(), field->getFormulaText());
    if (!command) {
        ShowError(14594, request.parent);
        return false;
    }
    const CString name = field->getName();
    const bool formula = field->getFieldKind() == RDFieldDefinitionInterface::FormulaKind;
    if (const uint32_t status = document->executeCommand(command)) {
        ShowError(status, request.parent);
        return false;
    }
    // The workshop shows the formula the report now holds.
    auto* manager = dynamic_cast<RDFieldManager*>(request.fieldManager);
    if (RDFormulaFieldDefinition* added = formula && manager ? manager->findFormulaField(name) : nullptr)
        request.field = added;
    return true;
}

} // namespace

uint32_t initialEditorChoice(const FormulaWorkshopRequest& request)
{
    const RDFieldDefinitionInterface* target = request.field;
    if (!target)
        return VGeneralEditorController::ChooseFromFormula;
    const uint32_t preferred = request.preferExpert ? VGeneralEditorController::FormulaExpertChoice
                                                    : VGeneralEditorController::FormulaEditorChoice;
    switch (target->getFieldKind()) {
    case RDFieldDefinitionInterface::FormulaKind:
        switch (target->getUseKind()) {
        case 0:
            return request.addFirst ? preferred : VGeneralEditorController::ChooseFromFormula;
        case 6:
        case 8:
        case 9:
            return preferred;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 12:
            return VGeneralEditorController::ChooseFromFormula;
        default:
            return VGeneralEditorController::FormulaEditorChoice;
        }
    case RDFieldDefinitionInterface::SQLExpressionKind:
        return VGeneralEditorController::FormulaEditorChoice;
    default:
        return VGeneralEditorController::ChooseFromFormula;
    }
}

uint32_t workshopModeOf(const FormulaWorkshopRequest& request)
{
    return request.restricted && !request.debuggerState ? VGeneralEditorController::RestrictedMode
                                                        : VGeneralEditorController::GeneralMode;
}

bool prepareRequest(FormulaWorkshopRequest& request)
{
    if (request.valueChoice)
        return prepareFormattingRequest(request);
    if (request.addFirst)
        return prepareAddFirstRequest(request);
    return true;
}

bool RunFormulaWorkshop(FormulaWorkshopRequest& request)
{
    // A workshop opened from inside the open one would close it under its
    // own modal loop and could lose its unsaved text: refused.
    if (VGeneralEditorController::getOpenWorkshop())
        return false;
    RDReportDocument* document = workshopDocumentOf(request);
    if (!document || !prepareRequest(request))
        return false;
    VGeneralEditorController frame(request, document);
    frame.setup(workshopModeOf(request), request.field, request.debuggerState, initialEditorChoice(request));
    (void)frame.doModal();
    return true;
}

bool RunFormulaWorkshopAfterConnecting(RDFieldDefinitionInterface* target, RDFieldManagerInterface* fieldManager,
    DBDataInterface* dataInterface, HWND parent, uint16_t addFirst, uint32_t, CSObject* debuggerState)
{
    FormulaWorkshopRequest request(target, fieldManager, parent, 0, 0);
    request.addFirst = addFirst;
    request.debuggerState = debuggerState;
    uint16_t prompted = 0;
    if (!dataInterface || dataInterface->openDatabaseConnections(false, prompted, false, false))
        return false;
    return RunFormulaWorkshop(request);
}
