// The parameter-field and alert commands through the document's command
// history, as the designer runs them: a bad name or a formula that does not
// compile fails the command before anything changes; a boolean group shares
// its exclusiveness; an alert something still uses stays. How each command
// performs, undoes and redoes by name is the one table of
// NamedFieldFamiliesTest.cpp.
#include "commands/parameters/RDAddAlertCommand.h"
#include "commands/parameters/RDDeleteAlertCommand.h"
#include "commands/parameters/RDDeletePromptVarCommand.h"
#include "commands/parameters/RDEditPromptVarCommand.h"
#include "commands/parameters/RDModifyAlertCommand.h"
#include "commands/parameters/RDNewPromptVarCommand.h"
#include "platform/com/ConnectionPoints.h"
#include "report/document/ReportEventInterfaces.h"
#include "tests/commands/parameters/ParameterAndAlertTestSupport.h"
#include "tests/formula/services/FormulaServicesReportTest.h"
#include "typelib/Lumora/IDRChangeParameterFieldTextData.h"

#include <functional>
#include <string>
#include <vector>

using namespace alerttest;
using namespace reporttest;

namespace {

constexpr int32_t BooleanType = RDFieldDefinitionInterface::BooleanType;

class ParameterAndAlertCommandsTest : public FormulaServicesReportTest {};

struct RefusedCase {
    const char* name;
    std::function<CSCommand*(EditedReport&)> make;
    // The status, or any failure (0) for the compiler's.
    uint32_t status;
};

RDAlertSettings lateWith(std::function<void(RDAlertSettings&)> change)
{
    RDAlertSettings settings = lateAlert();
    change(settings);
    return settings;
}

RDPromptVarProperties regionNamed(const char16_t* name)
{
    RDPromptVarProperties set = regionParameter();
    set.name = name;
    return set;
}

TEST_F(ParameterAndAlertCommandsTest, ABadNameOrAFormulaThatDoesNotCompileFailsBeforeAnythingChanges)
{
    auto addAlert = [](std::function<void(RDAlertSettings&)> change) {
        return [change](EditedReport& r) -> CSCommand* {
            return new RDAddAlertCommand(r.report.document, lateWith(change));
        };
    };
    auto modifyAlert = [](std::function<void(RDAlertSettings&)> change) {
        return [change](EditedReport& r) -> CSCommand* {
            return new RDModifyAlertCommand(r.report.document, r.definition().findAlert(u"Late"), lateWith(change));
        };
    };
    auto newParameter = [](const char16_t* name) {
        return [name](EditedReport& r) -> CSCommand* {
            return new RDNewPromptVarCommand(r.report.document, regionNamed(name));
        };
    };
    const std::vector<RefusedCase> cases = {
        {"empty alert name", addAlert([](RDAlertSettings& s) { s.name = u""; }), InvalidNameStatus},
        {"alert name with a brace", addAlert([](RDAlertSettings& s) { s.name = u"Late{"; }), InvalidNameStatus},
        {"alert name taken in another case", addAlert([](RDAlertSettings& s) { s.name = u"LATE"; }),
            InvalidNameStatus},
        // Full case folding: "ß" is "ss".
        {"alert name taken by its folded form", addAlert([](RDAlertSettings& s) { s.name = u"STRASSE"; }),
            InvalidNameStatus},
        {"condition that does not compile",
            addAlert([](RDAlertSettings& s) {
                s.name = u"Early";
                s.conditionText = u"{@GroupA} >";
            }),
            0},
        {"message that does not compile",
            addAlert([](RDAlertSettings& s) {
                s.name = u"Early";
                s.messageText = u"ToText(";
            }),
            0},
        {"rename to a taken name", modifyAlert([](RDAlertSettings& s) { s.name = u"straße"; }), InvalidNameStatus},
        {"rename to an empty name", modifyAlert([](RDAlertSettings& s) { s.name = u""; }), InvalidNameStatus},
        {"changed condition that does not compile",
            modifyAlert([](RDAlertSettings& s) { s.conditionText = u"and and"; }), 0},
        {"empty parameter name", newParameter(u""), InvalidNameStatus},
        {"parameter name with a brace", newParameter(u"Re}gion"), InvalidNameStatus},
        {"parameter name taken in another case", newParameter(u"REGION"), InvalidNameStatus},
    };
    for (const RefusedCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        AlertReport report;
        RDReportDocument* document = report.report.document;
        addLate(report);
        RDAlertSettings street = lateAlert();
        street.name = u"Straße";
        ASSERT_EQ(AddReportAlert(report.definition(), street, nullptr), Status::Ok);
        addRegion(report);
        const std::string alerts = alertState(report);
        const std::string parameters = parameterState(report);
        document->setModified(FALSE, FALSE);

        const uint32_t status = document->executeCommand(entry.make(report));
        if (entry.status)
            EXPECT_EQ(status, entry.status);
        else
            EXPECT_NE(status, Status::Ok);
        EXPECT_EQ(alertState(report), alerts);
        EXPECT_EQ(parameterState(report), parameters);
        EXPECT_FALSE(document->IsModified());
        CString name;
        EXPECT_FALSE(document->getUndoCommandName(name));
    }
}

TEST_F(ParameterAndAlertCommandsTest, ABooleanGroupSharesTheExclusivenessAnEditGivesOneOfIt)
{
    AlertReport report;
    RDReportDocument* document = report.report.document;
    for (auto [name, group] : {std::pair{u"Red", 1}, std::pair{u"Green", 1}, std::pair{u"Blue", 2}}) {
        RDPromptVarProperties set;
        set.name = name;
        set.valueType = BooleanType;
        set.placeInGroup = 1;
        set.groupNumber = static_cast<uint16_t>(group);
        set.exclusiveGroup = 1;
        ASSERT_EQ(set.createIn(fieldsOf(report)), Status::Ok);
    }
    auto exclusive = [&](const char16_t* name) {
        return fieldsOf(report).findPromptingVarFieldByName(name)->getEnableExclusiveGroup();
    };
    RDPromptVarProperties edited = RDPromptVarProperties::of(*fieldsOf(report).findPromptingVarFieldByName(u"Red"));
    edited.exclusiveGroup = 0;
    ASSERT_EQ(document->executeCommand(new RDEditPromptVarCommand(document, u"Red", edited)), Status::Ok);
    EXPECT_EQ(exclusive(u"Red"), 0);
    EXPECT_EQ(exclusive(u"Green"), 0);
    EXPECT_EQ(exclusive(u"Blue"), 1);
    // Undo gives the edited parameter its own flag back; the group's others
    // keep what the edit shared with them.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(exclusive(u"Red"), 1);
    EXPECT_EQ(exclusive(u"Green"), 0);
    EXPECT_EQ(exclusive(u"Blue"), 1);
}

TEST_F(ParameterAndAlertCommandsTest, AnAlertAFormulaInUseRefersToIsNotDeleted)
{
    AlertReport report;
    RDReportDocument* document = report.report.document;
    addLate(report);
    RDFormulaFieldDefinition* watcher = report.report.addFormula(u"Watcher", u"IsAlertTriggered(\"late\")");
    watcher->addUse();
    ASSERT_EQ(watcher->compile(), Status::Ok);
    const std::string before = alertState(report);
    document->setModified(FALSE, FALSE);

    EXPECT_EQ(document->executeCommand(new RDDeleteAlertCommand(document, report.definition().findAlert(u"Late"))),
        Status::UserCancelled);
    EXPECT_EQ(alertState(report), before);
    EXPECT_FALSE(document->IsModified());

    // Once nothing uses it, it goes, and its undo brings it back with its
    // formulas under the same names.
    watcher->releaseUse();
    ASSERT_EQ(document->executeCommand(new RDDeleteAlertCommand(document, report.definition().findAlert(u"Late"))),
        Status::Ok);
    EXPECT_EQ(alertState(report), "formulas 0/0");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(alertState(report), before);
}

} // namespace

namespace {

// A condition on a group's total: judged against the alert's other formula
// only (not against the fields its own summary totals), and checked at the
// level of that group, which its compiled text refers to, though no name in
// braces shows it.
TEST_F(ParameterAndAlertCommandsTest, AnAlertOnAGroupsTotalIsAddedAndCheckedAtThatGroup)
{
    AlertReport report;
    RDReportDocument* document = report.report.document;
    RDReportDefinition& definition = report.definition();
    report.report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinitionInterface::NumberType);
    RDFieldDefinition* region
        = report.report.addDatabaseField(u"Orders", u"Region", RDFieldDefinitionInterface::StringType);
    definition.beginChangingStructure();
    auto* byRegion = new RDGroupAreaPair(static_cast<uint16_t>(definition.getNGroups()), &definition);
    byRegion->setGroupOptions(RDGroupOptions(region, 0, 1));
    ASSERT_TRUE(definition.insertGroupAreaPair(byRegion));
    ASSERT_EQ(definition.endChangingStructure(0), Status::Ok);
    RDAlertSettings settings = lateAlert();
    settings.conditionText = u"Sum({Orders.Amount}, {Orders.Region}) > 0";
    settings.messageText = u"\"big\"";
    ASSERT_EQ(document->executeCommand(new RDAddAlertCommand(document, settings)), Status::Ok);
    const RDReportAlert* alert = report.definition().findAlert(u"Late");
    ASSERT_NE(alert, nullptr);
    // The third group: after GroupA and GroupB.
    EXPECT_EQ(alert->getEvaluationLevel(), byRegion->getLevel());
    EXPECT_EQ(alert->getEvaluationLevel(), 3);
    EXPECT_TRUE(alert->isGroupLevel());
}

} // namespace

namespace {

// What a view heard of a string parameter's prompt texts: the prompt text
// and the value each record carries, and whether it names the parameter.
struct PromptTextHeard {
    std::string promptText;
    std::string valueText;
    bool namesParameter;
    bool operator==(const PromptTextHeard&) const = default;
};

// A designer host's change listener: what it reads, during each
// notification of hint 1014, through the parameter text interface of the
// record it is handed ("none" without a record).
class PromptTextHost : public ICommandUpdateEvent {
public:
    explicit PromptTextHost(RDReportDocument* document)
    {
        auto* points = static_cast<IConnectionPointContainer*>(document->GetInterface(IID_IConnectionPointContainer));
        EXPECT_EQ(points->FindConnectionPoint(IID_ICommandUpdateEvent, &m_point), S_OK);
        EXPECT_EQ(m_point->Advise(this, &m_cookie), S_OK);
    }
    ~PromptTextHost()
    {
        m_point->Unadvise(m_cookie);
        m_point->Release();
    }
    PromptTextHost(const PromptTextHost&) = delete;
    PromptTextHost& operator=(const PromptTextHost&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_ICommandUpdateEvent ? static_cast<ICommandUpdateEvent*>(this)
                                                                        : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT OnChange(int32_t hint, IUnknown* record) override
    {
        if (hint != RDPromptVarHints::Changed)
            return S_OK;
        IDRChangeParameterFieldTextData* text = nullptr;
        if (!record
            || record->QueryInterface(IID_IDRChangeParameterFieldTextData, reinterpret_cast<void**>(&text)) != S_OK) {
            heard.push_back("none");
            return S_OK;
        }
        BSTR prompt = nullptr;
        BSTR value = nullptr;
        EXPECT_EQ(text->GetOldPromptText(&prompt), S_OK);
        EXPECT_EQ(text->GetValueText(&value), S_OK);
        heard.push_back(utf8(CString(prompt)) + "|" + utf8(CString(value)));
        SysFreeString(prompt);
        SysFreeString(value);
        text->Release();
        return S_OK;
    }
    HRESULT OnHostRequest() override { return S_OK; }
    HRESULT OnCommandUpdate(int32_t, IUnknown*) override { return S_OK; }

    std::vector<std::string> heard;

private:
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
};

// A string parameter's edit tells, with hint 1014, each value it offered
// before the edit with the prompt text it had then; its undo tells those
// of the edit. The views get the records, the designer hosts their
// parameter text interface. Another kind of parameter's edit tells hint
// 1014 without a record.
TEST_F(ParameterAndAlertCommandsTest, AStringParametersEditTellsEachValueItOfferedWithThePromptItHad)
{
    AlertReport report;
    RDReportDocument* document = report.report.document;
    addRegion(report);
    PromptTextHost host(document);
    std::vector<PromptTextHeard> heard;
    int32_t withoutRecord = 0;
    report.view.inspect = [&](int32_t hint, CObject* record) {
        if (hint != RDPromptVarHints::Changed)
            return;
        auto* text = dynamic_cast<RDChangePromptVarTextData*>(record);
        if (!text) {
            ++withoutRecord;
            return;
        }
        heard.push_back({utf8(text->getOldPromptText()), utf8(text->getValueText()),
            text->getField() == fieldsOf(report).findPromptingVarFieldByName(u"Region")});
    };
    RDPromptVarProperties set = regionParameter();
    set.promptText = u"Regions?";
    set.defaultValues = {textValue(u"East")};
    set.descriptions = {u"E"};
    ASSERT_EQ(document->executeCommand(new RDEditPromptVarCommand(document, u"Region", set)), Status::Ok);
    EXPECT_EQ(heard, (std::vector<PromptTextHeard>{{"Which region?", "North", true}, {"Which region?", "South", true}}));
    EXPECT_EQ(withoutRecord, 0);
    EXPECT_EQ(host.heard, (std::vector<std::string>{"Which region?|North", "Which region?|South"}));

    heard.clear();
    host.heard.clear();
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(heard, (std::vector<PromptTextHeard>{{"Regions?", "East", true}}));
    EXPECT_EQ(withoutRecord, 0);
    EXPECT_EQ(host.heard, (std::vector<std::string>{"Regions?|East"}));

    // A string parameter that offers nothing, and a number parameter.
    RDPromptVarProperties bare = regionParameter();
    bare.defaultValues.clear();
    bare.descriptions.clear();
    ASSERT_EQ(document->executeCommand(new RDEditPromptVarCommand(document, u"Region", bare)), Status::Ok);
    RDPromptVarProperties count;
    count.name = u"Count";
    count.valueType = RDFieldDefinitionInterface::NumberType;
    ASSERT_EQ(count.createIn(fieldsOf(report)), Status::Ok);
    count.promptText = u"How many?";
    heard.clear();
    host.heard.clear();
    withoutRecord = 0;
    ASSERT_EQ(document->executeCommand(new RDEditPromptVarCommand(document, u"Count", count)), Status::Ok);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(withoutRecord, 1);
    EXPECT_EQ(host.heard, (std::vector<std::string>{"none"}));
    report.view.inspect = nullptr;
}

// The alert's message formula refers to its condition formula, which
// counts as used while it does: by the alert and by the message. When the
// alert lets go of its condition, the message lets go of it too, so that
// it leaves the report; a condition the alert gets back, from an undo or
// from the image of a deleted alert, is the message's again.
TEST_F(ParameterAndAlertCommandsTest, AnAlertsMessageFormulaKeepsItsConditionFormulaInUse)
{
    AlertReport report;
    RDReportDocument* document = report.report.document;
    auto conditionUses = [&]() {
        const RDReportAlert* alert = report.definition().findAlert(u"Late");
        const RDFieldDefinitionInterface* condition = alert ? alert->getConditionFormula() : nullptr;
        return condition ? condition->getUseCount() : -1;
    };
    ASSERT_EQ(document->executeCommand(new RDAddAlertCommand(document, lateAlert())), Status::Ok);
    EXPECT_EQ(conditionUses(), 2);
    const std::string added = alertState(report);

    RDAlertSettings withoutCondition = lateAlert();
    withoutCondition.conditionText = u"";
    ASSERT_EQ(document->executeCommand(
                  new RDModifyAlertCommand(document, report.definition().findAlert(u"Late"), withoutCondition)),
        Status::Ok);
    EXPECT_EQ(alertState(report), "Late on 'Too late' none Late_mf=\"late by \" + ToText({@GroupA}, 0); formulas 0/1");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(alertState(report), added);
    EXPECT_EQ(conditionUses(), 2);

    // Without a message formula the alert alone uses its condition.
    RDAlertSettings withoutMessage = lateAlert();
    withoutMessage.messageText = u"";
    ASSERT_EQ(document->executeCommand(
                  new RDModifyAlertCommand(document, report.definition().findAlert(u"Late"), withoutMessage)),
        Status::Ok);
    EXPECT_EQ(conditionUses(), 1);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(conditionUses(), 2);

    ASSERT_EQ(document->executeCommand(new RDDeleteAlertCommand(document, report.definition().findAlert(u"Late"))),
        Status::Ok);
    EXPECT_EQ(alertState(report), "formulas 0/0");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(alertState(report), added);
    EXPECT_EQ(conditionUses(), 2);
}

} // namespace
