// A subreport's links as a host drives them through ISubreportObject's
// Links: what Add makes in the subreport (the parameter and the selection
// clause), what it answers for links already there, what Delete takes
// away, and the value types that may be linked.
#include "automation/sections/CMSubreportLinks.h"

#include "automation/sections/SectionsAutomation.h"
#include "automation/sections/SubreportLinkParameters.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/com/IEnumVARIANT.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/automation/report/ReportFileFixture.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISubreportLink.h"
#include "typelib/Lumora/ISubreportObject.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

using reportfiles::Text;

// The exit status of the lumora command line run on `words` in a child
// process, which keeps what the run installs away from the tests that
// follow; what it printed goes to `printed`.
int RunSubreportLinksCommandLine(std::vector<std::string> words, std::string& printed)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    // Text still in the stdio buffer would be copied into the child by fork and flushed there into
    // the pipe, so it would turn up in `printed` ahead of the command's own output.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Both output streams share the pipe, so error messages are collected with the normal
        // output and appear in a failing test's message.
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        ReleaseHostEngine();
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const int status = RunCommandLine(static_cast<int>(words.size()), argv.data());
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit ends the child without returning into the test runner, which would otherwise run
        // the remaining tests a second time. It also skips the stdio cleanup of exit, so both
        // streams are flushed by hand just before.
        _exit(status);
    }
    // The parent has to give up its own write end: read reports the end of the data only when no
    // process holds one open, and the loop below would otherwise never finish.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got = 0;
    // The pipe is emptied before waitpid, because a child that prints more than the pipe can hold
    // stops in write until someone reads. After a failed fork there is no writer, so read returns
    // 0 at once.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        printed.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = -1;
    // A failed fork leaves child at -1. Testing it first matters, since waitpid(-1) would wait for
    // any child of this process.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    // A child ended by a signal has no exit status and gives -1, which cannot be confused with a
    // real status, since those run from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A VARIANT holding a field reference text, freed afterwards.
class SubreportLinkText {
public:
    explicit SubreportLinkText(const char16_t* text)
    {
        VariantInit(&m_value);
        m_value.vt = VT_BSTR;
        m_value.bstrVal = SysAllocString(text);
    }
    ~SubreportLinkText() { VariantClear(&m_value); }
    // A copy would hold the same BSTR, and both destructors would free it.
    SubreportLinkText(const SubreportLinkText&) = delete;
    SubreportLinkText& operator=(const SubreportLinkText&) = delete;
    // The VARIANT handed out is a shallow copy that still points at m_value's BSTR. Whoever
    // receives it must not clear it, and this object has to outlive the call it is passed to.
    operator VARIANT() const { return m_value; }

private:
    VARIANT m_value;
};

constexpr const char16_t* kLinkedCustomer = u"{customers.customer_id}";
constexpr const char16_t* kLinkedCompany = u"{customers.company}";

// Each test starts with the sample open, a new subreport named Lines at the end of the first
// details section, and two formulas in that subreport: Key, which is a number, and Name, which is
// a text. Interfaces are held in ComPtr members; the model objects behind them are plain pointers
// that the fixture does not own.
class SubreportLinksTest : public reportfiles::ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        InstallSectionAutomation();
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(m_application.out())),
            S_OK);
        VARIANT method;
        VariantInit(&method);
        method.vt = VT_ERROR;
        ASSERT_EQ(m_application->OpenReport(Text(m_sample), method, m_report.out()), S_OK);
        // The application is new and has opened one report, so that report is at index 0. The call
        // steps from the COM interface back to the C++ object to reach it.
        m_document = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()))
                         ->getReportDocument(0);
        ASSERT_NE(m_document, nullptr);
        RDSection* detail = m_document->getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0);
        ASSERT_EQ(detail->queryProxyInterface(IID_ISection, reinterpret_cast<void**>(m_section.out())), S_OK);
        ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Lines")), 0, 0, m_subreport.out()), S_OK);
        // AddSubreportObject puts the new object last in its section. If the last object were of
        // another class, dynamic_cast would give null and the next line would stop the set-up.
        m_object = dynamic_cast<RDSubreportObject*>(detail->getObject(detail->getObjectCount() - 1));
        ASSERT_NE(m_object, nullptr);
        m_subDefinition = m_object->getSubreportDefinition();
        ASSERT_NE(m_subDefinition, nullptr);
        m_key = subreportFormula(u"Key", u"1");
        m_name = subreportFormula(u"Name", u"\"x\"");
        ISubreportLinks* links = nullptr;
        ASSERT_EQ(m_subreport->get_Links(&links), S_OK);
        // get_Links returns a reference the caller owns; adopt takes it over, so resetting m_links
        // gives it back.
        m_links = ComPtr<ISubreportLinks>::adopt(links);
    }
    void TearDown() override
    {
        m_links.reset();
        m_subreport.reset();
        m_section.reset();
        m_report.reset();
        m_application.reset();
    }

    RDFieldManager& subFields() const { return *static_cast<RDFieldManager*>(m_subDefinition->getFieldManager()); }
    RDFieldManager& mainFields() const
    {
        return *static_cast<RDFieldManager*>(m_document->getReportDefinition()->getFieldManager());
    }
    // Returns null when creation fails. The check is an EXPECT because ASSERT macros return
    // without a value and cannot stand in a function that returns one.
    RDFormulaFieldDefinition* subreportFormula(const char16_t* name, const char16_t* text) const
    {
        RDFormulaFieldDefinition* made = nullptr;
        EXPECT_EQ(subFields().createFormulaField(CString(name), made, RDFieldDefinitionInterface::ReportFormula), 0u);
        if (made)
            made->setFormulaText(CString(text), 0);
        return made;
    }
    CString recordSelection() const
    {
        RDFieldDefinitionInterface* formula = m_subDefinition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
        return formula ? formula->getFormulaText() : CString();
    }
    HRESULT add(const char16_t* mainField, const char16_t* subreportField, ComPtr<ISubreportLink>& link)
    {
        const SubreportLinkText main(mainField);
        const SubreportLinkText sub(subreportField);
        return m_links->Add(main, sub, link.out());
    }
    LONG linkCount() const
    {
        // Starting at -1 keeps a failed get_Count from reading as an empty collection, and it also
        // ends a loop that runs while the count is above 0.
        LONG count = -1;
        EXPECT_EQ(m_links->get_Count(&count), S_OK);
        return count;
    }
    // `held` releases the interface when the function returns, so the result is a bare pointer for
    // comparing identity with m_key or with what mainField finds.
    static RDFieldDefinition* fieldOfLink(ISubreportLink* link, bool mainField)
    {
        IFieldDefinition* field = nullptr;
        EXPECT_EQ(mainField ? link->get_MainReportField(&field) : link->get_SubreportField(&field), S_OK);
        const ComPtr<IFieldDefinition> held = ComPtr<IFieldDefinition>::adopt(field);
        return FieldDefinitionFromInterface(held.get());
    }
    RDFieldDefinition* mainField(const char16_t* text) const
    {
        RDFieldDefinition* field = nullptr;
        bool held = false;
        const SubreportLinkText value(text);
        EXPECT_TRUE(VariantToFieldDefinition(m_document, value, field, held));
        // `held` comes back true when the lookup took a hold on the field. Releasing it here keeps
        // the count balanced, and the returned pointer serves for comparison.
        if (held)
            field->releaseHold();
        return field;
    }

    ComPtr<IApplication> m_application;
    ComPtr<IReport> m_report;
    ComPtr<ISection> m_section;
    ComPtr<ISubreportObject> m_subreport;
    ComPtr<ISubreportLinks> m_links;
    RDReportDocument* m_document = nullptr;
    RDSubreportObject* m_object = nullptr;
    RDReportDefinition* m_subDefinition = nullptr;
    RDFormulaFieldDefinition* m_key = nullptr;
    RDFormulaFieldDefinition* m_name = nullptr;
};

// The parameter name is "Pm-" followed by the main field's reference without its braces, so
// {customers.customer_id} gives Pm-customers.customer_id. The clause sets the subreport field
// equal to that parameter.
TEST_F(SubreportLinksTest, AddMakesTheParameterAndTheClauseAndASecondAddJoinsItsClauseWithAnd)
{
    ComPtr<ISubreportLink> first;
    ASSERT_EQ(add(kLinkedCustomer, u"{@Key}", first), S_OK);
    ASSERT_NE(first.get(), nullptr);
    RDPromptingVarFieldDefinition* parameter = subFields().findPromptingVarFieldByName(u"Pm-customers.customer_id");
    ASSERT_NE(parameter, nullptr);
    EXPECT_TRUE(parameter->isCreatedForLink());
    EXPECT_EQ(recordSelection(), CString(u"{@Key}={?Pm-customers.customer_id}"));
    EXPECT_EQ(fieldOfLink(first.get(), true), mainField(kLinkedCustomer));
    EXPECT_EQ(fieldOfLink(first.get(), false), m_key);
    EXPECT_EQ(linkCount(), 1);

    ComPtr<ISubreportLink> second;
    ASSERT_EQ(add(kLinkedCompany, u"{@Name}", second), S_OK);
    EXPECT_EQ(recordSelection(),
        CString(u"{@Key}={?Pm-customers.customer_id}\r\nand\r\n{@Name}={?Pm-customers.company}"));
    EXPECT_EQ(fieldOfLink(second.get(), true), mainField(kLinkedCompany));
    EXPECT_EQ(linkCount(), 2);
    EXPECT_TRUE(m_document->IsModified());
}

TEST_F(SubreportLinksTest, TakenParameterNamesGoOnWithNumbers)
{
    struct Case {
        int32_t taken;
        const char16_t* expected;
    };
    const Case cases[] = {{1, u"Pm-customers.customer_id??01"}, {2, u"Pm-customers.customer_id??02"}};
    const char16_t* const takenNames[] = {u"Pm-customers.customer_id", u"Pm-customers.customer_id??01"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken);
        // Positions start at 1 and later links move up, so deleting position 1 repeatedly empties
        // the collection. This also removes the parameter the first case's link made.
        while (linkCount() > 0)
            ASSERT_EQ(m_links->Delete(1), S_OK);
        for (int32_t index = 0; index < c.taken; ++index) {
            RDPromptingVarFieldDefinition* made = nullptr;
            ASSERT_EQ(subFields().findOrCreatePromptingVarField(takenNames[index], made,
                          RDFieldDefinitionInterface::NumberType, CString()),
                0u);
        }
        ComPtr<ISubreportLink> link;
        ASSERT_EQ(add(kLinkedCustomer, u"{@Key}", link), S_OK);
        EXPECT_NE(subFields().findPromptingVarFieldByName(c.expected), nullptr);
        EXPECT_EQ(recordSelection(), CString(u"{@Key}={?") + c.expected + u"}");
    }
}

TEST_F(SubreportLinksTest, AMainReportCurrencyFieldFeedsANumberParameter)
{
    auto* amount = new RDPromptingVarFieldDefinition(&mainFields(), u"Amount", 1, RDFieldDefinitionInterface::CurrencyType);
    ASSERT_TRUE(mainFields().addField(amount));
    ComPtr<ISubreportLink> link;
    ASSERT_EQ(add(u"{?Amount}", u"{@Key}", link), S_OK);
    // The question mark of the main parameter's reference stays in the name: {?Amount} gives
    // Pm-?Amount.
    RDPromptingVarFieldDefinition* parameter = subFields().findPromptingVarFieldByName(u"Pm-?Amount");
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->getValueType(), RDFieldDefinitionInterface::NumberType);
}

TEST_F(SubreportLinksTest, AnAlreadyLinkedFieldAnswersSFalseWithItsLinkAndALinkToAParameterIsReturned)
{
    ComPtr<ISubreportLink> first;
    ASSERT_EQ(add(kLinkedCustomer, u"{@Key}", first), S_OK);
    const CString selection = recordSelection();
    // Counted after the first link, so its own parameter is included and the later difference
    // comes from Given alone.
    const int32_t parametersBefore = subFields().getNPromptingVarFields(false, true);

    ComPtr<ISubreportLink> again;
    // The main field decides: customer_id is linked already, so asking for {@Name} changes nothing
    // and the answer is the link to {@Key}. S_FALSE is a success code, hence the comparison with
    // the exact value.
    EXPECT_EQ(add(kLinkedCustomer, u"{@Name}", again), S_FALSE);
    ASSERT_NE(again.get(), nullptr);
    EXPECT_EQ(fieldOfLink(again.get(), false), m_key);
    EXPECT_EQ(linkCount(), 1);
    EXPECT_EQ(recordSelection(), selection);

    RDPromptingVarFieldDefinition* given = nullptr;
    ASSERT_EQ(subFields().findOrCreatePromptingVarField(u"Given", given, RDFieldDefinitionInterface::StringType,
                  CString()),
        0u);
    ComPtr<ISubreportLink> straight;
    ASSERT_EQ(add(kLinkedCompany, u"{?Given}", straight), S_OK);
    ASSERT_NE(straight.get(), nullptr);
    EXPECT_EQ(fieldOfLink(straight.get(), true), mainField(kLinkedCompany));
    EXPECT_EQ(linkCount(), 2);
    // Linking to an existing parameter adds no clause to the selection and makes no second
    // parameter.
    EXPECT_EQ(recordSelection(), selection);
    EXPECT_EQ(subFields().getNPromptingVarFields(false, true), parametersBefore + 1);

    // The parameter is fed already: nothing changes.
    ComPtr<ISubreportLink> fedAgain;
    EXPECT_EQ(add(kLinkedCustomer, u"{?Given}", fedAgain), S_FALSE);
    EXPECT_EQ(linkCount(), 2);
}

TEST_F(SubreportLinksTest, AddRefusesArgumentsThatNameNoFieldOfTheirReport)
{
    const char16_t* const cases[][2] = {
        {u"{customers.nothing}", u"{@Key}"},
        {kLinkedCustomer, u"{@Nothing}"},
        {u"not a field", u"{@Key}"},
        {kLinkedCustomer, u"1 + 2"},
        // A subreport field given as the main report's field.
        {u"{@Key}", u"{@Key}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c[0]).ToUtf8() + " " + CString(c[1]).ToUtf8());
        ComPtr<ISubreportLink> link;
        EXPECT_EQ(add(c[0], c[1], link), E_INVALIDARG);
        EXPECT_EQ(link.get(), nullptr);
    }
    EXPECT_EQ(linkCount(), 0);
    EXPECT_EQ(recordSelection(), CString());
}

TEST_F(SubreportLinksTest, DeleteTakesTheLinkItsParameterAndItsClauseAndLinksMoveUp)
{
    ComPtr<ISubreportLink> first;
    ComPtr<ISubreportLink> second;
    ASSERT_EQ(add(kLinkedCustomer, u"{@Key}", first), S_OK);
    ASSERT_EQ(add(kLinkedCompany, u"{@Name}", second), S_OK);
    for (const LONG index : {0, 3, -1})
        EXPECT_EQ(m_links->Delete(index), DISP_E_BADINDEX) << index;

    ASSERT_EQ(m_links->Delete(1), S_OK);
    EXPECT_EQ(linkCount(), 1);
    EXPECT_EQ(subFields().findPromptingVarFieldByName(u"Pm-customers.customer_id"), nullptr);
    EXPECT_EQ(recordSelection().Find(u"{@Key}"), -1) << recordSelection().ToUtf8();
    EXPECT_NE(recordSelection().Find(u"{@Name}={?Pm-customers.company}"), -1) << recordSelection().ToUtf8();
    // The link object of position 1 now answers for the former second link.
    EXPECT_EQ(fieldOfLink(first.get(), true), mainField(kLinkedCompany));
    IFieldDefinition* gone = nullptr;
    // A link object stands for a position, not for a particular link. `second` stands for position
    // 2, which is empty after the deletion, although the link it was made for still exists at
    // position 1.
    EXPECT_EQ(second->get_MainReportField(&gone), DISP_E_BADINDEX);
    ISubreportLink* item = nullptr;
    EXPECT_EQ(m_links->get_Item(2, &item), DISP_E_BADINDEX);
}

TEST_F(SubreportLinksTest, TheParameterOfALinkSavedThroughSaveAsIsListedByTheParamsCommand)
{
    ComPtr<ISubreportLink> link;
    ASSERT_EQ(add(kLinkedCustomer, u"{@Key}", link), S_OK);
    const std::filesystem::path saved = file("linked.rpt");
    ASSERT_EQ(m_report->SaveAs(Text(saved), lmDefaultFileFormat), S_OK);
    // Read from a copy: the report that saved the file holds it against
    // writers, which a storage open for reading meets.
    const std::filesystem::path copy = file("linked-copy.rpt");
    std::filesystem::copy_file(saved, copy);
    std::string printed;
    EXPECT_EQ(RunSubreportLinksCommandLine({"lumora", "params", copy.string(), "--definitions"}, printed), 0) << printed;
    EXPECT_NE(printed.find("subreport Lines"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Pm-customers.customer_id"), std::string::npos) << printed;
}

TEST_F(SubreportLinksTest, ChangesWaitForDesignAndAGoneSubreportObjectAnswersEPointer)
{
    ComPtr<ISubreportLink> link;
    ASSERT_EQ(add(kLinkedCustomer, u"{@Key}", link), S_OK);
    RDSection* section = m_object->getSection();
    // Entering instance mode and freezing the values puts the section in its printing state. Add
    // and Delete are refused in it, while reading the count still works.
    section->enterInstanceMode();
    section->freezeInstanceValues();
    ComPtr<ISubreportLink> refused;
    EXPECT_EQ(add(kLinkedCompany, u"{@Name}", refused), E_ACCESSDENIED);
    EXPECT_EQ(m_links->Delete(1), E_ACCESSDENIED);
    EXPECT_EQ(linkCount(), 1);
    section->leaveInstanceMode();

    // Enumerated, the links are the link objects by position.
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(m_links->get__NewEnum(unknown.out()), S_OK);
    ComPtr<IEnumVARIANT> items;
    ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.out())), S_OK);
    VARIANT listed;
    VariantInit(&listed);
    ULONG fetched = 0;
    // The listed VARIANT owns a reference to the link object. QueryInterface gives `first` its
    // own, so VariantClear below drops the listed one alone.
    ASSERT_EQ(items->Next(1, &listed, &fetched), S_OK);
    ComPtr<ISubreportLink> first;
    ASSERT_EQ(listed.pdispVal->QueryInterface(IID_ISubreportLink, reinterpret_cast<void**>(first.out())), S_OK);
    EXPECT_EQ(fieldOfLink(first.get(), true), mainField(kLinkedCustomer));
    VariantClear(&listed);
    EXPECT_EQ(items->Next(1, &listed, &fetched), S_FALSE);

    ASSERT_EQ(section->deleteObject(m_object), 0);
    // The deleted object must not be reached again through the fixture. m_links and link are still
    // held and have to notice the loss themselves, answering E_POINTER for reads and changes
    // alike.
    m_object = nullptr;
    LONG count = -1;
    EXPECT_EQ(m_links->get_Count(&count), E_POINTER);
    ISubreportLink* item = nullptr;
    EXPECT_EQ(m_links->get_Item(1, &item), E_POINTER);
    EXPECT_EQ(add(kLinkedCompany, u"{@Name}", refused), E_POINTER);
    EXPECT_EQ(m_links->Delete(1), E_POINTER);
    ISubreportObject* parent = nullptr;
    EXPECT_EQ(m_links->get_Parent(&parent), E_POINTER);
    EXPECT_EQ(link->get_Parent(&parent), E_POINTER);
    IFieldDefinition* field = nullptr;
    EXPECT_EQ(link->get_MainReportField(&field), E_POINTER);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(field, nullptr);
}

// A field evaluated while records print comes too late to choose records. Its comparison therefore
// goes into the group selection, and the record selection stays empty.
TEST_F(SubreportLinksTest, ASubreportFieldKnownWhilePrintingIsComparedInTheGroupSelection)
{
    RDSpecialVarFieldDefinition* printTime = nullptr;
    ASSERT_EQ(subFields().getSpecialField(RDSpecialVarFieldDefinition::RecordNumber, printTime), 0u);
    ASSERT_NE(printTime, nullptr);
    ASSERT_TRUE(printTime->isWhilePrintingRecords());
    IDispatch* object = nullptr;
    ASSERT_EQ(printTime->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&object)), S_OK);
    VARIANT sub;
    VariantInit(&sub);
    // The reference from queryProxyInterface passes into the VARIANT, and VariantClear below
    // releases it; `object` needs no Release of its own.
    sub.vt = VT_DISPATCH;
    sub.pdispVal = object;
    const SubreportLinkText main(kLinkedCustomer);
    ComPtr<ISubreportLink> link;
    EXPECT_EQ(m_links->Add(main, sub, link.out()), S_OK);
    VariantClear(&sub);
    RDFieldDefinitionInterface* group = m_subDefinition->getSelectionFormula(RDFieldDefinitionInterface::GroupSelection);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getFormulaText(), printTime->getFormulaForm() + u"={?Pm-customers.customer_id}");
    EXPECT_EQ(recordSelection(), CString());
}

// Types 0 to 6 count as numeric. 0 and 6 link because both are; 7 links with 7 and 11 with 11
// because they are equal; 6 with 7 or 11 does not.
TEST_F(SubreportLinksTest, ValueTypesLinkWhenEqualOrBothNumeric)
{
    struct Case {
        int32_t first;
        int32_t second;
        bool compatible;
    };
    const Case cases[] = {{0, 6, true}, {6, 7, false}, {11, 11, true}, {7, 7, true}, {6, 11, false}, {5, 0, true},
        {-1, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ValueTypesLinkCompatible(c.first, c.second), c.compatible) << c.first << " " << c.second;
    for (int32_t type = -1; type <= 15; ++type)
        EXPECT_EQ(IsNumericValueType(type), type >= 0 && type <= 6) << type;
}

} // namespace
