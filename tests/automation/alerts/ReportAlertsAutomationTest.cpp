// The report alerts automation as a host uses it: IReportAlerts, IReportAlert
// and the instances through their interfaces and through IDispatch by
// names. Item, Add and Delete find alerts by running index or by name
// (ignoring case by full case folding) and fail as tabled; a formula text
// that does not compile keeps the old one; a rename keeps the formulas.
#include "automation/alerts/CMReportAlerts.h"
#include "automation/report/CMReportFace.h"
#include "commands/parameters/RDAlertEditing.h"
#include "commands/parameters/RDDeleteAlertCommand.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/printers/UnPrinter.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/IEnumVARIANT.h"
#include "report/alerts/RDReportAlert.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "report/document/RDPrintingProgress.h"
#include "report/document/RDReportAutomationFace.h"
#include "report/editing/RDChangeAlertData.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/editing/EditingTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IReportAlert.h"
#include "typelib/Lumora/IReportAlertInstance.h"
#include "typelib/Lumora/IReportAlertInstances.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr LCID AlertsEnglish = 0x409;
constexpr HRESULT InvalidNameResult = static_cast<HRESULT>(0x80040000u | (InvalidNameStatus + 0x200));

// A module whose type library is the engine's, so the dispatch halves
// answer by the names the library gives.
class AlertsModule : public TestModule {
public:
    GUID getLIBID() const override { return LIBID_LumoraDesignRunTime; }
};

std::string takeText(BSTR text)
{
    std::string utf8 = CString(text ? text : u"").ToUtf8();
    SysFreeString(text);
    return utf8;
}

std::string nameOf(IReportAlert* alert)
{
    BSTR name = nullptr;
    EXPECT_EQ(alert->get_Name(&name), S_OK);
    return takeText(name);
}

// The description of the thread's error information, taken.
std::string errorText()
{
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return "";
    BSTR text = nullptr;
    (void)info->GetDescription(&text);
    info->Release();
    return takeText(text);
}

VARIANT integerIndex(LONG value)
{
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = value;
    return index;
}

// A report with the alerts "Late" and "Straße" on the formula Days, and
// its alerts collection as a host holds it.
class AlertsHost {
public:
    AlertsHost()
    {
        // As an opened report: its structure is not being changed.
        EXPECT_EQ(report.definition->endChangingStructure(0), Status::Ok);
        EXPECT_EQ(report.document->createDefaultFormulaInterface(), Status::Ok);
        report.addFormula(u"Days", u"3");
        for (const char16_t* name : {u"Late", u"Straße"}) {
            RDAlertSettings settings;
            settings.name = name;
            settings.message = u"default";
            settings.conditionText = u"{@Days} > 2";
            EXPECT_EQ(AddReportAlert(*report.definition, settings, nullptr), Status::Ok);
        }
        auto* collection = new CMReportAlerts(report.document);
        collection->addRefAndLock();
        alerts = collection->getReportAlerts();
        report.document->setModified(FALSE, FALSE);
    }
    ~AlertsHost() { alerts->Release(); }
    AlertsHost(const AlertsHost&) = delete;
    AlertsHost& operator=(const AlertsHost&) = delete;

    LONG count()
    {
        LONG value = -1;
        EXPECT_EQ(alerts->get_Count(&value), S_OK);
        return value;
    }

    reporttest::TestReport report;
    IReportAlerts* alerts = nullptr;
};

class ReportAlertsAutomationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        m_previousServices = SetFormulaServices(&m_services);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previousServices);
        ClearCurrentError();
    }

    AlertsModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
};

struct IndexCase {
    const char* name;
    VARIANT index;
    HRESULT item;
    // The alert Item gives, when it gives one.
    const char* found;
    HRESULT deleted;
};

VARIANT textIndex(BSTR text)
{
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_BSTR;
    index.bstrVal = text;
    return index;
}

TEST_F(ReportAlertsAutomationTest, ItemAndDeleteFindAlertsByIndexOrNameAndFailAsTabled)
{
    static LONG second = 2;
    static BSTR late = SysAllocString(u"late");
    VARIANT shortIndex;
    VariantInit(&shortIndex);
    shortIndex.vt = VT_I2;
    shortIndex.iVal = 1;
    VARIANT byReference;
    VariantInit(&byReference);
    byReference.vt = VT_I4 | VT_BYREF;
    byReference.plVal = &second;
    VARIANT byReferenceText;
    VariantInit(&byReferenceText);
    byReferenceText.vt = VT_BSTR | VT_BYREF;
    byReferenceText.pbstrVal = &late;
    VARIANT real;
    VariantInit(&real);
    real.vt = VT_R8;
    real.dblVal = 1;
    const std::vector<IndexCase> cases = {
        {"first by a 32-bit index", integerIndex(1), S_OK, "Late", S_OK},
        {"first by a 16-bit index", shortIndex, S_OK, "Late", S_OK},
        {"second by reference", byReference, S_OK, "Straße", S_OK},
        {"index 0", integerIndex(0), DISP_E_BADINDEX, nullptr, DISP_E_BADINDEX},
        {"index past the count", integerIndex(3), DISP_E_BADINDEX, nullptr, DISP_E_BADINDEX},
        {"name in another case", textIndex(SysAllocString(u"LATE")), S_OK, "Late", S_OK},
        {"name by reference", byReferenceText, S_OK, "Late", S_OK},
        // ICU's full folding: "ß" is "ss", which a unit-by-unit compare misses.
        {"name in its folded form", textIndex(SysAllocString(u"STRASSE")), S_OK, "Straße", S_OK},
        {"empty name", textIndex(SysAllocString(u"")), DISP_E_BADINDEX, nullptr, DISP_E_BADINDEX},
        {"name no alert has", textIndex(SysAllocString(u"Early")), InvalidNameResult, nullptr, DISP_E_BADINDEX},
        {"index of another type", real, DISP_E_TYPEMISMATCH, nullptr, DISP_E_TYPEMISMATCH},
    };
    for (const IndexCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        AlertsHost host;
        IReportAlert* alert = reinterpret_cast<IReportAlert*>(&alert);
        EXPECT_EQ(host.alerts->get_Item(entry.index, &alert), entry.item);
        if (entry.found) {
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(nameOf(alert), entry.found);
            alert->Release();
        } else {
            EXPECT_EQ(alert, nullptr);
        }
        if (entry.item == InvalidNameResult) {
            EXPECT_EQ(errorText(), "Invalid Name.");
        }
        EXPECT_EQ(host.alerts->Delete(entry.index), entry.deleted);
        EXPECT_EQ(host.count(), entry.deleted == S_OK ? 1 : 2);
        EXPECT_EQ(host.report.document->IsModified() != FALSE, entry.deleted == S_OK);
        if (entry.deleted == S_OK && entry.found) {
            EXPECT_EQ(host.report.definition->findAlert(CString::FromUtf8(entry.found)), nullptr);
        }
    }
    for (const IndexCase& entry : cases)
        if (entry.index.vt == VT_BSTR)
            SysFreeString(entry.index.bstrVal);
    SysFreeString(late);
}

TEST_F(ReportAlertsAutomationTest, AddRefusesATakenNameAndMakesTheFormulasAsTheCommandsDo)
{
    AlertsHost host;
    IReportAlert* alert = nullptr;
    BSTR taken = SysAllocString(u"strasse");
    BSTR message = SysAllocString(u"hello");
    BSTR condition = SysAllocString(u"{@Days} > 1");
    BSTR none = SysAllocString(u"");
    EXPECT_EQ(host.alerts->Add(taken, message, VARIANT_TRUE, condition, none, &alert), InvalidNameResult);
    EXPECT_EQ(errorText(), "Invalid Name.");
    EXPECT_EQ(alert, nullptr);
    EXPECT_EQ(host.count(), 2);
    EXPECT_FALSE(host.report.document->IsModified());

    BSTR name = SysAllocString(u"Early");
    BSTR broken = SysAllocString(u"{@Days} >");
    EXPECT_NE(host.alerts->Add(name, message, VARIANT_TRUE, broken, none, &alert), S_OK);
    EXPECT_EQ(host.count(), 2);

    ASSERT_EQ(host.alerts->Add(name, message, VARIANT_TRUE, condition, none, &alert), S_OK);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(host.count(), 3);
    EXPECT_TRUE(host.report.document->IsModified());
    const RDReportAlert* added = host.report.definition->findAlert(u"early");
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->getConditionFormula(), nullptr);
    EXPECT_EQ(added->getConditionFormula()->getName().ToUtf8(), "Early_ac");
    EXPECT_EQ(added->getConditionFormula()->getUseKind(), RDFieldDefinitionInterface::AlertCondition);
    EXPECT_EQ(added->getMessageFormula(), nullptr);
    BSTR text = nullptr;
    ASSERT_EQ(alert->get_MessageFormula(&text), S_OK);
    EXPECT_EQ(takeText(text), "");
    alert->Release();
    for (BSTR held : {taken, message, condition, none, name, broken})
        SysFreeString(held);
}

TEST_F(ReportAlertsAutomationTest, WhileTheReportPrintsItsAlertsAreNotChanged)
{
    AlertsHost host;
    BSTR name = SysAllocString(u"Early");
    BSTR message = SysAllocString(u"hello");
    BSTR condition = SysAllocString(u"{@Days} > 1");
    BSTR none = SysAllocString(u"");
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 1;
    {
        const RDPrintingInProgress printing(*host.report.document);
        IReportAlert* alert = nullptr;
        EXPECT_EQ(host.alerts->Add(name, message, VARIANT_TRUE, condition, none, &alert), E_ACCESSDENIED);
        EXPECT_EQ(alert, nullptr);
        EXPECT_EQ(host.alerts->Delete(first), E_ACCESSDENIED);
        EXPECT_EQ(host.count(), 2);
        EXPECT_FALSE(host.report.document->IsModified());
    }
    IReportAlert* alert = nullptr;
    ASSERT_EQ(host.alerts->Add(name, message, VARIANT_TRUE, condition, none, &alert), S_OK);
    alert->Release();
    EXPECT_EQ(host.count(), 3);
    for (BSTR held : {name, message, condition, none})
        SysFreeString(held);
}

TEST_F(ReportAlertsAutomationTest, AHostChangesAnAlertThroughIDispatchByNames)
{
    AlertsHost host;
    IDispatch* collection = nullptr;
    ASSERT_EQ(host.alerts->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&collection)), S_OK);
    auto idOf = [](IDispatch* object, const char16_t* member) {
        std::u16string text(member);
        LPOLESTR names[] = {text.data()};
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(object->GetIDsOfNames(GUID_NULL, names, 1, AlertsEnglish, &id), S_OK) << CString(member).ToUtf8();
        return id;
    };
    auto call = [](IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT> arguments, VARIANT* result) {
        // Dispatch arguments go last first.
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
            static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
        return object->Invoke(id, GUID_NULL, AlertsEnglish, flags, &parameters, result, nullptr, nullptr);
    };
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(call(collection, idOf(collection, u"Count"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 2);

    // Add with its optional message formula left out.
    VARIANT name = textIndex(SysAllocString(u"Overdue"));
    VARIANT message = textIndex(SysAllocString(u"over"));
    VARIANT enabled;
    VariantInit(&enabled);
    enabled.vt = VT_BOOL;
    enabled.boolVal = VARIANT_FALSE;
    VARIANT condition = textIndex(SysAllocString(u"{@Days} > 5"));
    ASSERT_EQ(call(collection, idOf(collection, u"Add"), DISPATCH_METHOD, {name, message, enabled, condition}, &result),
        S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    IDispatch* added = result.pdispVal;

    // IsEnabled reads -1 after a put of any value that is not 0.
    VARIANT five;
    VariantInit(&five);
    five.vt = VT_I2;
    five.iVal = 5;
    ASSERT_EQ(call(added, idOf(added, u"IsEnabled"), DISPATCH_PROPERTYPUT, {five}, nullptr), S_OK);
    VariantInit(&result);
    ASSERT_EQ(call(added, idOf(added, u"IsEnabled"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, -1);

    // A rename keeps the formula under the new name.
    VARIANT renamed = textIndex(SysAllocString(u"Very late"));
    ASSERT_EQ(call(added, idOf(added, u"Name"), DISPATCH_PROPERTYPUT, {renamed}, nullptr), S_OK);
    const RDReportAlert* alert = host.report.definition->findAlert(u"very late");
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->getConditionFormula(), nullptr);
    EXPECT_EQ(alert->getConditionFormula()->getName().ToUtf8(), "Very late_ac");
    EXPECT_EQ(alert->getConditionFormula()->getFormulaText().ToUtf8(), "{@Days} > 5");
    // Its own name again is a taken one.
    EXPECT_EQ(call(added, idOf(added, u"Name"), DISPATCH_PROPERTYPUT, {renamed}, nullptr), InvalidNameResult);

    // A text that does not compile keeps the old one, and says why.
    VARIANT broken = textIndex(SysAllocString(u"{@Days} >"));
    EXPECT_NE(call(added, idOf(added, u"ConditionFormula"), DISPATCH_PROPERTYPUT, {broken}, nullptr), S_OK);
    EXPECT_NE(errorText(), "");
    EXPECT_EQ(alert->getConditionFormula()->getFormulaText().ToUtf8(), "{@Days} > 5");
    EXPECT_TRUE(alert->getConditionFormula()->isCompiled());
    VARIANT fixed = textIndex(SysAllocString(u"{@Days} > 4"));
    ASSERT_EQ(call(added, idOf(added, u"ConditionFormula"), DISPATCH_PROPERTYPUT, {fixed}, nullptr), S_OK);
    VariantInit(&result);
    ASSERT_EQ(call(added, idOf(added, u"ConditionFormula"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(takeText(result.bstrVal), "{@Days} > 4");

    added->Release();
    collection->Release();
    for (VARIANT* held : {&name, &message, &condition, &renamed, &broken, &fixed})
        VariantClear(held);
}

TEST_F(ReportAlertsAutomationTest, TheEnumeratorYieldsEveryAlertAndADeletedAlertLeavesAnOrphan)
{
    AlertsHost host;
    IUnknown* unknown = nullptr;
    ASSERT_EQ(host.alerts->get__NewEnum(&unknown), S_OK);
    IEnumVARIANT* enumerator = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&enumerator)), S_OK);
    unknown->Release();
    std::vector<std::string> names;
    VARIANT next;
    VariantInit(&next);
    ULONG fetched = 0;
    while (enumerator->Next(1, &next, &fetched) == S_OK && fetched == 1) {
        ASSERT_EQ(next.vt, VT_DISPATCH);
        IReportAlert* alert = nullptr;
        ASSERT_EQ(next.pdispVal->QueryInterface(IID_IReportAlert, reinterpret_cast<void**>(&alert)), S_OK);
        names.push_back(nameOf(alert));
        alert->Release();
        VariantClear(&next);
    }
    enumerator->Release();
    EXPECT_EQ(names, (std::vector<std::string>{"Late", "Straße"}));

    IReportAlert* held = nullptr;
    ASSERT_EQ(host.alerts->get_Item(integerIndex(1), &held), S_OK);
    // Never fired: no instances.
    IReportAlertInstances* instances = nullptr;
    ASSERT_EQ(held->get_AlertInstances(&instances), S_OK);
    LONG fired = -1;
    EXPECT_EQ(instances->get_Count(&fired), S_OK);
    EXPECT_EQ(fired, 0);
    IReportAlertInstance* instance = nullptr;
    EXPECT_EQ(instances->get_Item(1, &instance), DISP_E_BADINDEX);

    ASSERT_EQ(host.alerts->Delete(integerIndex(1)), S_OK);
    BSTR name = nullptr;
    EXPECT_EQ(held->get_Name(&name), E_POINTER);
    IReportAlert* parent = nullptr;
    EXPECT_EQ(instances->get_Parent(&parent), E_POINTER);
    instances->Release();
    held->Release();
}

TEST_F(ReportAlertsAutomationTest, TheReportHandsOutItsAlertsWhichNameItAsTheirParent)
{
    const RDReportAutomationFace::Maker previous = RDReportAutomationFace::setMaker(nullptr);
    CMReportFace::install();
    {
        AlertsHost host;
        IReport* report = nullptr;
        ASSERT_EQ(host.report.document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&report)),
            S_OK);
        IReportAlerts* alerts = nullptr;
        ASSERT_EQ(report->get_ReportAlerts(&alerts), S_OK);
        ASSERT_NE(alerts, nullptr);
        LONG count = 0;
        EXPECT_EQ(alerts->get_Count(&count), S_OK);
        EXPECT_EQ(count, 2);
        IReport* parent = nullptr;
        ASSERT_EQ(alerts->get_Parent(&parent), S_OK);
        EXPECT_EQ(parent, report);
        parent->Release();
        alerts->Release();
        report->Release();
    }
    (void)RDReportAutomationFace::setMaker(previous);
}

// Through the running index a host reaches a subreport's alerts after the
// report's own; deleting one takes it out of the subreport it belongs to.
TEST_F(ReportAlertsAutomationTest, DeletingASubreportsAlertByItsRunningIndexRemovesItFromTheSubreport)
{
    reporttest::TestReport report;
    RDReportDefinition& main = *report.definition;
    ASSERT_EQ(main.initNew(std::make_unique<UnPrinter>(), true, true), Status::Ok);
    ASSERT_EQ(main.endChangingStructure(0), Status::Ok);
    ASSERT_EQ(report.document->createDefaultFormulaInterface(), Status::Ok);
    auto* child = new RDReportDocument(report.document, 0);
    auto* sub = new RDReportDefinition(child);
    child->setReportDefinition(sub);
    sub->setFieldManager(new RDFieldManager(sub));
    ASSERT_EQ(sub->endChangingStructure(0), Status::Ok);
    ASSERT_EQ(child->createDefaultFormulaInterface(), Status::Ok);
    RDSection* detail = main.getSection(4, 0, 0, true);
    ASSERT_NE(detail, nullptr);
    detail->addObject(new RDSubreportObject(detail, child->getNumber(), nullptr, 0));
    for (auto [definition, name] : {std::pair{&main, u"Main"}, std::pair{sub, u"Inner"}}) {
        RDAlertSettings settings;
        settings.name = name;
        settings.conditionText = u"1 > 0";
        ASSERT_EQ(AddReportAlert(*definition, settings, nullptr), Status::Ok);
    }
    auto* collection = new CMReportAlerts(report.document);
    collection->addRefAndLock();
    IReportAlerts* alerts = collection->getReportAlerts();
    LONG count = 0;
    ASSERT_EQ(alerts->get_Count(&count), S_OK);
    ASSERT_EQ(count, 2);
    // By name only the report's own.
    VARIANT inner = textIndex(SysAllocString(u"Inner"));
    EXPECT_EQ(alerts->Delete(inner), DISP_E_BADINDEX);
    report.document->setModified(FALSE, FALSE);
    child->setModified(FALSE, FALSE);

    ASSERT_EQ(alerts->Delete(integerIndex(2)), S_OK);
    EXPECT_EQ(sub->getNReportAlerts(false), 0);
    EXPECT_EQ(main.getNReportAlerts(false), 1);
    ASSERT_EQ(alerts->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(child->IsModified());
    EXPECT_TRUE(report.document->IsModified());
    alerts->Release();
    VariantClear(&inner);
}

} // namespace

namespace {

// A message formula a host gives an alert refers to the alert's condition
// formula, which then counts as used by both; deleting the alert takes
// both formulas out of the report.
TEST_F(ReportAlertsAutomationTest, AMessageFormulaAHostGivesKeepsTheConditionInUse)
{
    AlertsHost host;
    VARIANT late = textIndex(SysAllocString(u"Late"));
    IReportAlert* alert = nullptr;
    ASSERT_EQ(host.alerts->get_Item(late, &alert), S_OK);
    const RDReportAlert* model = host.report.definition->findAlert(u"Late");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->getConditionFormula(), nullptr);
    EXPECT_EQ(model->getConditionFormula()->getUseCount(), 1);

    BSTR message = SysAllocString(u"\"late by \" + ToText({@Days}, 0)");
    ASSERT_EQ(alert->put_MessageFormula(message), S_OK);
    ASSERT_NE(model->getMessageFormula(), nullptr);
    EXPECT_EQ(model->getConditionFormula()->getUseCount(), 2);

    alert->Release();
    ASSERT_EQ(host.alerts->Delete(late), S_OK);
    RDFieldManager* fields = host.report.fields;
    int32_t alertFormulas = 0;
    for (int32_t i = 0; i < fields->getNFields(RDFieldDefinition::FormulaKind); ++i) {
        const uint32_t kind = fields->getField(RDFieldDefinition::FormulaKind, i)->getUseKind();
        alertFormulas += kind == RDFieldDefinitionInterface::AlertCondition
                || kind == RDFieldDefinitionInterface::AlertMessage
            ? 1
            : 0;
    }
    // The other alert's condition alone is left.
    EXPECT_EQ(alertFormulas, 1);
    SysFreeString(message);
    VariantClear(&late);
}

} // namespace

namespace {

// While a data source holds the results of an alert, removing the alert
// first tells the top-level document's views that the alerts changed, with
// the alert's record while the alert is still whole, and the data source
// lets go of its results; the undo brings the alert back without it.
TEST_F(ReportAlertsAutomationTest, RemovingAnAlertADataSourceHoldsResultsOfTellsItsChangeFirst)
{
    const DSDataSourceManager::Maker previous = InstallDSEngineDataSourceManager();
    {
        AlertsHost host;
        RDReportDocument* document = host.report.document;
        auto* sources = dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager());
        ASSERT_NE(sources, nullptr);
        auto* source = new DSDataSource(DSDataSourceBase::KindDataSource,
            new DSDataSourceParameters(document, nullptr), nullptr);
        DSDataNode* node = nullptr;
        ASSERT_EQ(sources->addDataSource(source, node, true), Status::Ok);
        RDReportAlert* late = host.report.definition->findAlert(u"Late");
        ASSERT_TRUE(source->addTriggeredAlert(late));
        ASSERT_EQ(source->getTriggeredAlertCount(true), 1);

        reporttest::ChangeView view;
        document->m_bAutoDelete = FALSE;
        document->AddView(&view);
        std::vector<std::string> told;
        view.inspect = [&](int32_t hint, CObject* record) {
            if (auto* change = dynamic_cast<RDChangeAlertData*>(record))
                told.push_back(std::to_string(hint) + " " + change->getAlert()->getName().ToUtf8() + " "
                    + (source->isAlertTriggered(change->getAlert(), true) ? "held" : "let go"));
        };
        ASSERT_EQ(document->executeCommand(new RDDeleteAlertCommand(document, late)), Status::Ok);
        EXPECT_EQ(told, (std::vector<std::string>{"1080 Late held"}));
        EXPECT_EQ(host.report.definition->findAlert(u"Late"), nullptr);
        EXPECT_EQ(source->getTriggeredAlertCount(true), 0);

        told.clear();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        ASSERT_NE(host.report.definition->findAlert(u"Late"), nullptr);
        // No data source holds results of the alert come back.
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_TRUE(told.empty());
        view.inspect = nullptr;
        document->RemoveView(&view);
    }
    DSDataSourceManager::setMaker(previous);
}

} // namespace
