/*
 * Checks, creates, changes, renames and removes report alerts together with their condition and
 * message formulas. Adding first tries name and formulas without leaving anything in the report,
 * then builds the alert, hands it its formulas and only then gives it to the definition. Lifetime
 * rests on counts: an alert lives by its references, a formula by its uses, so the order of taking
 * and releasing them matters throughout. Removal refuses an alert in use and clears its results
 * from the data sources before it goes.
 */
#include "commands/parameters/RDAlertEditing.h"

#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSourceBase.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeAlertData.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <memory>
#include <new>

namespace {

RDFieldManager* alertFieldsOf(const RDReportDefinition& definition)
{
    // The cast is valid only for a report field manager, so any other kind gives null, as does a
    // missing one; callers must test for it.
    RDFieldManagerInterface* manager = definition.getFieldManager();
    return manager && manager->isReportFieldManager() ? static_cast<RDFieldManager*>(manager) : nullptr;
}

uint32_t useKindOf(bool condition)
{
    return condition ? RDFieldDefinitionInterface::AlertCondition : RDFieldDefinitionInterface::AlertMessage;
}

// A formula made for an alert and never given to it. One the alert let go
// of leaves the report by itself with its last use.
void dropUnusedAlertFormula(RDFieldManager* manager, RDFieldDefinitionInterface* formula)
{
    if (manager && formula && formula->getUseCount() == 0)
        (void)manager->removeFormulaField(static_cast<RDFieldDefinition*>(formula));
}

// The data sources of the alert's top-level document, as the data engine
// keeps them; none without one.
DSEngineDataSourceManager* alertDataSourcesOf(const RDReportAlert& alert)
{
    CSDoc* document = alert.getDocument();
    auto* top = document ? dynamic_cast<RDReportDocument*>(document->getTopLevelDocument()) : nullptr;
    return top ? dynamic_cast<DSEngineDataSourceManager*>(top->getDataSourceManager()) : nullptr;
}

} // namespace

CString AlertConditionFormulaName(const CString& alertName)
{
    // The formula name is derived from the alert's, so \"Low\" gives \"Low_ac\" here and
    // \"Low_mf\" for its message. RenameReportAlert has to keep both in step.
    return alertName + u"_ac";
}

CString AlertMessageFormulaName(const CString& alertName)
{
    return alertName + u"_mf";
}

uint32_t CheckAlertName(const RDReportDefinition& definition, const CString& name, const RDReportAlert* renamed)
{
    // An empty name or one with a curly brace is refused before the lookup.
    if (name.IsEmpty() || name.Find(u'{') >= 0 || name.Find(u'}') >= 0)
        return ReportError(InvalidNameStatus);
    const RDReportAlert* holder = definition.findAlert(name);
    // An alert being renamed may keep its own name: finding itself as the holder is no clash.
    if (holder && holder != renamed)
        return ReportError(InvalidNameStatus);
    return 0;
}

uint32_t CheckAlertFormula(RDReportDefinition& definition, const CString& text, uint32_t syntax, uint32_t useKind)
{
    // An empty text means the alert has no such formula, which is valid and needs no field
    // manager.
    if (text.IsEmpty())
        return 0;
    RDFieldManager* manager = alertFieldsOf(definition);
    if (!manager)
        return ReportError(Status::NotSupported);
    // Outside the manager's lists: nobody finds it while it compiles.
    std::unique_ptr<RDFieldDefinitionInterface> trial(manager->makeFormulaField(CString(), useKind));
    if (!trial)
        return ReportError(Status::MemoryFull);
    // The trial field is destroyed on return whatever the outcome, so only the compile status is
    // left of it.
    trial->setFormulaText(text, syntax);
    return trial->compile();
}

uint32_t CheckAlertFormulas(RDReportDefinition& definition, const RDAlertSettings& settings)
{
    // The condition comes first, so if both formulas are bad the caller sees the condition's
    // status.
    if (uint32_t status = CheckAlertFormula(definition, settings.conditionText, settings.conditionSyntax,
            RDFieldDefinitionInterface::AlertCondition))
        return status;
    return CheckAlertFormula(definition, settings.messageText, settings.messageSyntax,
        RDFieldDefinitionInterface::AlertMessage);
}

uint32_t CreateAlertFormula(RDReportDefinition& definition, const CString& alertName, bool condition,
    const CString& text, uint32_t syntax, RDFieldDefinitionInterface*& formula,
    RDFieldDefinitionInterface* heldCondition)
{
    // Stays null on every failure, so the caller can pass the result on to the alert without
    // testing the status first.
    formula = nullptr;
    RDFieldManager* manager = alertFieldsOf(definition);
    if (!manager)
        return ReportError(Status::NotSupported);
    const CString name = condition ? AlertConditionFormulaName(alertName) : AlertMessageFormulaName(alertName);
    RDFieldDefinitionInterface* made = nullptr;
    if (uint32_t status = manager->createFormulaField(name, made, useKindOf(condition)))
        return status;
    made->setFormulaText(text, syntax);
    // The message formula is tied to the condition before it compiles, so the condition has to be
    // created earlier. Without one, the attached field is null.
    if (!condition)
        if (auto* message = dynamic_cast<RDFormulaFieldDefinition*>(made))
            message->setAttachedField(dynamic_cast<RDFieldDefinition*>(heldCondition));
    // An empty text is not compiled and counts as success. After a failed compile the new formula
    // has no use yet, so it is taken out of the manager again.
    if (uint32_t status = text.IsEmpty() ? 0 : made->compile()) {
        dropUnusedAlertFormula(manager, made);
        return status;
    }
    formula = made;
    return 0;
}

void LinkAlertMessageFormula(RDReportAlert& alert)
{
    // Without a report definition or a report field manager there is nothing to link, and the call
    // does nothing.
    if (RDFieldManager* manager = alert.getReportDefinition() ? alertFieldsOf(*alert.getReportDefinition()) : nullptr)
        manager->linkAlertFormulas(alert);
}

uint32_t ChangeAlertFormulaText(RDFieldDefinitionInterface& formula, const CString& text, uint32_t syntax)
{
    // Old text and syntax are kept together, because a failed compile must put back both to leave
    // the formula as it was.
    const CString oldText = formula.getFormulaText();
    const uint32_t oldSyntax = formula.getSyntax();
    formula.setFormulaText(text, syntax);
    // Clearing a formula with an empty text succeeds without compiling.
    const uint32_t status = text.IsEmpty() ? 0 : formula.compile();
    if (!status)
        return 0;
    // The compiler's message heads the chain; compiling the old text again
    // must not bury it.
    const CSErrorInfoRef reason = GetCurrentError();
    formula.setFormulaText(oldText, oldSyntax);
    if (!oldText.IsEmpty())
        (void)formula.compile();
    (void)SetCurrentError(reason);
    return status;
}

uint32_t AddReportAlert(RDReportDefinition& definition, const RDAlertSettings& settings, RDReportAlert** added)
{
    if (added)
        *added = nullptr;
    if (uint32_t status = CheckAlertName(definition, settings.name, nullptr))
        return status;
    if (uint32_t status = CheckAlertFormulas(definition, settings))
        return status;
    auto* alert = new (std::nothrow) RDReportAlert(&definition);
    if (!alert)
        return ReportError(Status::MemoryFull);
    // This reference keeps the alert alive while it is built, and every path below has to release
    // it exactly once.
    alert->addReference();
    alert->setName(settings.name);
    alert->setDefaultMessage(settings.message);
    alert->setEnabled(settings.enabled);
    alert->clearAlertMessage();
    RDFieldDefinitionInterface* condition = nullptr;
    RDFieldDefinitionInterface* message = nullptr;
    uint32_t status = 0;
    if (!settings.conditionText.IsEmpty())
        status = CreateAlertFormula(definition, settings.name, true, settings.conditionText,
            settings.conditionSyntax, condition);
    // Set even when creation failed, in which case it is null. Giving the formula to the alert
    // ties its life to it: if the message then fails to compile, releasing the alert lets the
    // condition go too.
    alert->setConditionFormula(condition);
    if (!status && !settings.messageText.IsEmpty())
        status = CreateAlertFormula(definition, settings.name, false, settings.messageText, settings.messageSyntax,
            message, condition);
    alert->setMessageFormula(message);
    alert->updateEvaluationLevel();
    // The alert enters the definition last, so no half-built one is ever listed there.
    if (!status && !definition.addAlert(alert))
        status = ReportError(Status::MemoryFull);
    if (status) {
        alert->releaseReference();
        return status;
    }
    definition.sortAlerts();
    // The definition now holds its own reference, so the alert outlives this release and can still
    // be returned.
    alert->releaseReference();
    if (RDReportDocument* document = definition.getDocument())
        document->setModified(TRUE, FALSE);
    if (added)
        *added = alert;
    return 0;
}

int32_t CountDataSourcesWithAlert(const RDReportAlert& alert)
{
    DSEngineDataSourceManager* sources = alertDataSourcesOf(alert);
    int32_t count = 0;
    // The loop condition covers a missing manager, which gives 0. A data source counts once,
    // however many results it holds for the alert.
    for (int32_t i = 0; sources && i < sources->getDataSourceCount(); ++i) {
        const DSDataSourceBase* source = sources->getDataSource(i);
        if (source && source->isAlertTriggered(&alert, true))
            ++count;
    }
    return count;
}

uint32_t RemoveReportAlert(RDReportAlert& alert)
{
    RDReportDefinition* definition = alert.getReportDefinition();
    // An alert the definition does not know by name gives MemoryFull; one still referenced
    // elsewhere gives UserCancelled. Both leave the report unchanged.
    if (!definition || !definition->findAlert(alert.getName()))
        return ReportError(Status::MemoryFull);
    // The data sources keep no reference of their own: the definition's is
    // the only one an alert nobody else uses has.
    if (alert.getReferenceCount() > 1)
        return ReportError(Status::UserCancelled);
    // Listeners are told while the alert and its results still exist. The record lives on the
    // stack, so it is valid only during the call.
    if (CountDataSourcesWithAlert(alert) > 0) {
        RDChangeAlertData record(&alert);
        if (CSDoc* document = alert.getDocument())
            document->getTopLevelDocument()->fireChange(nullptr, RDReportAlert::AlertsChangedHint, &record);
        // Their results would outlive the alert.
        DSEngineDataSourceManager* sources = alertDataSourcesOf(alert);
        for (int32_t i = 0; sources && i < sources->getDataSourceCount(); ++i) {
            // Each call takes out one result, so it is repeated until the source reports none
            // left.
            if (DSDataSourceBase* source = sources->getDataSource(i))
                while (source->removeTriggeredAlert(&alert, true)) {
                }
        }
    }
    // Removal drops the definition's reference; this extra one keeps the alert from being
    // destroyed inside the call.
    alert.addReference();
    if (!definition->removeAlert(&alert)) {
        alert.releaseReference();
        return ReportError(Status::MemoryFull);
    }
    // Its formulas go with it.
    alert.releaseReference();
    // The alert may be gone by now, so only the definition fetched at the start is used from here
    // on.
    if (RDReportDocument* document = definition->getDocument())
        document->setModified(TRUE, FALSE);
    return 0;
}

void RenameReportAlert(RDReportAlert& alert, const CString& name)
{
    RDReportDefinition* definition = alert.getReportDefinition();
    // The name is not checked here: callers run CheckAlertName first, passing this alert as the
    // renamed one. The record and the field manager both get the alert while it still has its old
    // name.
    RDChangeAlertNameData record(&alert, name);
    if (RDFieldManager* manager = definition ? alertFieldsOf(*definition) : nullptr)
        (void)manager->renameAlert(name, &alert);
    alert.setName(name);
    // Its formulas keep their texts and take the new name.
    if (RDFieldDefinitionInterface* condition = alert.getConditionFormula())
        condition->setName(AlertConditionFormulaName(name));
    if (RDFieldDefinitionInterface* message = alert.getMessageFormula())
        message->setName(AlertMessageFormulaName(name));
    // Sent last, so listeners find the alert and both formulas already under their new names.
    if (CSDoc* document = alert.getDocument())
        document->fireChange(nullptr, RDReportAlert::NameChangedHint, &record);
}
