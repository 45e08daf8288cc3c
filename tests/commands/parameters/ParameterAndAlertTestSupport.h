#pragma once
// What the parameter and alert command tests share: a report whose alert
// formulas compile against it, the parameter and alert they make, the
// states that show every parameter and alert of a report, and the delete
// and remake of one behind a recorded command's back.
#include "commands/parameters/RDAlertEditing.h"
#include "commands/parameters/RDPromptVarProperties.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <string>

namespace alerttest {

// A report whose formulas compile against the report, as an opened one's
// do: an alert formula is judged by the groups its fields are constant over.
class AlertReport : public reporttest::EditedReport {
public:
    AlertReport() { EXPECT_EQ(report.document->createDefaultFormulaInterface(), Status::Ok); }
};

inline std::string utf8(const CString& text)
{
    return text.ToUtf8();
}

inline RDFieldManager& fieldsOf(reporttest::EditedReport& r)
{
    return *r.report.fields;
}

// Every alert with its formulas, and how many alert formulas the report
// holds: a formula an alert lost must not stay behind.
inline std::string alertState(reporttest::EditedReport& r)
{
    std::string text;
    RDReportDefinition& definition = r.definition();
    for (int32_t i = 0; i < definition.getNReportAlerts(false); ++i) {
        const RDReportAlert* alert = definition.getReportAlert(i, false);
        auto formula = [](const RDFieldDefinitionInterface* f) {
            return f ? utf8(f->getName()) + "=" + utf8(f->getFormulaText()) : std::string("none");
        };
        text += utf8(alert->getName()) + (alert->isEnabled() ? " on" : " off") + " '"
            + utf8(alert->getDefaultMessage()) + "' " + formula(alert->getConditionFormula()) + " "
            + formula(alert->getMessageFormula()) + "; ";
    }
    int32_t conditions = 0;
    int32_t messages = 0;
    RDFieldManager& fields = fieldsOf(r);
    for (int32_t i = 0; i < fields.getNFields(RDFieldDefinition::FormulaKind); ++i) {
        const uint32_t kind = fields.getField(RDFieldDefinition::FormulaKind, i)->getUseKind();
        conditions += kind == RDFieldDefinitionInterface::AlertCondition ? 1 : 0;
        messages += kind == RDFieldDefinitionInterface::AlertMessage ? 1 : 0;
    }
    return text + "formulas " + std::to_string(conditions) + "/" + std::to_string(messages);
}

inline std::string parameterState(reporttest::EditedReport& r)
{
    std::string text;
    RDFieldManager& fields = fieldsOf(r);
    for (int32_t i = 0; i < fields.getNPromptingVarFields(false, true); ++i) {
        const RDPromptingVarFieldDefinition* p = fields.getPromptingVarField(i, false, true);
        text += utf8(p->getName()) + " type " + std::to_string(p->getValueType()) + " '" + utf8(p->getPromptText())
            + "' values";
        for (const RDPromptingVarFieldDefinition::Value& value : p->getDefaultValues())
            text += " " + utf8(value.text);
        text += " multiple " + std::to_string(p->getEnableMultipleValues()) + " group "
            + std::to_string(p->getPlaceInGroup()) + ":" + std::to_string(p->getGroupNumber()) + " exclusive "
            + std::to_string(p->getEnableExclusiveGroup()) + " mask '" + utf8(p->getEditMask()) + "'; ";
    }
    return text;
}

inline RDPromptingVarFieldDefinition::Value textValue(const char16_t* text)
{
    RDPromptingVarFieldDefinition::Value value;
    value.isNull = false;
    value.text = text;
    return value;
}

// A string parameter that offers two regions.
inline RDPromptVarProperties regionParameter()
{
    RDPromptVarProperties set;
    set.name = u"Region";
    set.valueType = RDFieldDefinitionInterface::StringType;
    set.promptText = u"Which region?";
    set.defaultValues = {textValue(u"North"), textValue(u"South")};
    set.descriptions = {u"N", u"S"};
    return set;
}

inline void addRegion(reporttest::EditedReport& r)
{
    ASSERT_EQ(regionParameter().createIn(fieldsOf(r)), Status::Ok);
}

inline RDAlertSettings lateAlert()
{
    RDAlertSettings settings;
    settings.name = u"Late";
    settings.message = u"Too late";
    settings.enabled = 1;
    settings.conditionText = u"{@GroupA} > 0";
    settings.messageText = u"\"late by \" + ToText({@GroupA}, 0)";
    return settings;
}

inline void addLate(reporttest::EditedReport& r)
{
    ASSERT_EQ(AddReportAlert(r.definition(), lateAlert(), nullptr), Status::Ok);
}

// What a host or another command does behind a recorded command's back:
// the thing it names is deleted and made again as a new object.
inline void recreateParameter(reporttest::EditedReport& r, const char16_t* name)
{
    RDPromptingVarFieldDefinition* parameter = fieldsOf(r).findPromptingVarFieldByName(name);
    if (!parameter)
        return;
    const RDPromptVarProperties set = RDPromptVarProperties::of(*parameter);
    ASSERT_TRUE(fieldsOf(r).removePromptingVarField(parameter));
    ASSERT_EQ(set.createIn(fieldsOf(r)), Status::Ok);
}

inline void recreateAlert(reporttest::EditedReport& r, const char16_t* name)
{
    RDReportAlert* alert = r.definition().findAlert(name);
    if (!alert)
        return;
    RDAlertSettings settings;
    settings.name = alert->getName();
    settings.message = alert->getDefaultMessage();
    settings.enabled = alert->isEnabled() ? 1 : 0;
    if (const RDFieldDefinitionInterface* condition = alert->getConditionFormula())
        settings.conditionText = condition->getFormulaText();
    if (const RDFieldDefinitionInterface* message = alert->getMessageFormula())
        settings.messageText = message->getFormulaText();
    ASSERT_EQ(RemoveReportAlert(*alert), Status::Ok);
    ASSERT_EQ(AddReportAlert(r.definition(), settings, nullptr), Status::Ok);
}

} // namespace alerttest
