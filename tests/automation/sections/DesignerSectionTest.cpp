// The designer's section interface (IDSection) as a designer host uses it:
// the descriptions and queries it answers, and the undoable commands it
// runs, checked on the report and its history.
#include "automation/sections/RDSectionProxy.h"

#include "automation/sections/SectionDesignerHost.h"
#include "automation/shared/NewObjectOptions.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/ole/CSOleItem.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/pictures/RDOleItem.h"
#include "report/objects/RDObjectClipboard.h"
#include "tests/automation/shared/BitmapFile.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IDReport.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IDSection.h"

#include <functional>

namespace {

// Answers the insert-subreport sheet with OK and a new sub-document of the
// report.
class DesignerSectionSheetHost final : public ISectionDesignerHost {
public:
    // Stands in for the user. It notes that it was asked and which kind of argument arrived, then
    // fills in the choice and answers IDOK, which lets insertSubreport go on to place the object.
    int runInsertSubreportSheet(HWND, RDReportDocument& document, const VARIANT& designers,
        InsertSubreportChoice& choice) override
    {
        ++sheets;
        designersType = designers.vt;
        auto* subreport = new RDReportDocument(&document, 0);
        // The sub-document starts without a definition. It gets one, with the default area pairs,
        // before it is handed over, so that the inserted subreport has sections.
        subreport->setReportDefinition(new RDReportDefinition(subreport));
        EXPECT_EQ(subreport->getReportDefinition()->createDefaultAreaPairs(), Status::Ok);
        choice.subreport = subreport;
        choice.onDemand = false;
        choice.linkCommand = linkCommand;
        // The command goes out with one choice only. Clearing the pointer keeps a second sheet
        // from handing over the same command again.
        linkCommand = nullptr;
        return IDOK;
    }
    int sheets = 0;
    // Starts as VT_EMPTY, so the VT_ERROR a test expects later can only have come from a call.
    VARTYPE designersType = VT_EMPTY;
    // What the sheet's Link tab made, handed over with the choice.
    CSCommand* linkCommand = nullptr;
};

// The links of an inserted subreport, counting what the history does with them.
class DesignerSectionLinkCommand final : public CSCommand {
public:
    // The counts live in the test's variables because the command itself is given away with the
    // sheet's choice. Those variables must outlive any perform or undo.
    DesignerSectionLinkCommand(CSDoc* document, int& performs, int& undos)
        : CSCommand(document), m_performs(performs), m_undos(undos)
    {
    }
    // Has to answer TRUE for the test to expect an undo of the links together with the
    // subreport's.
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override
    {
        ++m_performs;
        return 0;
    }
    uint32_t undo() override
    {
        ++m_undos;
        return 0;
    }

private:
    int& m_performs;
    int& m_undos;
};

// Installs a host for the scope and puts the previous one back.
class InstalledSectionHost {
public:
    explicit InstalledSectionHost(ISectionDesignerHost& host) : m_previous(SetSectionDesignerHost(&host)) {}
    ~InstalledSectionHost() { SetSectionDesignerHost(m_previous); }
    // A copy would put the previous host back a second time, and possibly while the original is
    // still meant to be in force.
    InstalledSectionHost(const InstalledSectionHost&) = delete;
    InstalledSectionHost& operator=(const InstalledSectionHost&) = delete;

private:
    ISectionDesignerHost* m_previous;
};

// Adds to the section fixture what a designer host needs: the IDSection of a model section, the
// report's IDReport, proxies of model objects and the name of the step that undo would take back.
// Tests call through the interfaces and compare with the model objects, which they reach directly.
// The helpers report a failed call with EXPECT and still return, so callers that use the result
// assert on it where it matters.
class DesignerSectionTest : public SectionAutomationFixture {
protected:
    // Goes from the model section to its position, from there to the automation object and then
    // asks that for IDSection. The section must therefore have its place in the report before this
    // is called.
    ComPtr<IDSection> designerSection(RDSection* section)
    {
        ComPtr<IDSection> designer;
        EXPECT_EQ(sectionAt(positionOf(section))->QueryInterface(IID_IDSection,
                      reinterpret_cast<void**>(designer.out())),
            S_OK);
        return designer;
    }
    // Takes the getter as a member pointer, so one helper serves the descriptions, the
    // abbreviation and the full name. It frees the BSTR itself, and a null one reads as an empty
    // text.
    static std::string designerSectionText(IDSection* designer, HRESULT (IDSection::*member)(BSTR*))
    {
        BSTR text = nullptr;
        EXPECT_EQ((designer->*member)(&text), S_OK);
        std::string utf8 = CString(text ? text : u"").ToUtf8();
        SysFreeString(text);
        return utf8;
    }
    // Both indexes count from 0, so group 1 is the one the descriptions call #2.
    RDSection* groupSection(int32_t group, bool header, int32_t index) const
    {
        RDGroupAreaPair* pair = definition->getGroupAreaPair(group);
        RDArea* area = header ? pair->getHeaderArea() : pair->getFooterArea();
        return area->getSection(index);
    }
    ComPtr<IDReport> designerReport()
    {
        IDReport* made = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IDReport, reinterpret_cast<void**>(&made)), S_OK);
        return ComPtr<IDReport>::adopt(made);
    }
    // Gives an empty string when there is no step to undo, so a test can compare the names before
    // and after without a special case.
    std::string undoName()
    {
        CString name;
        return document->getUndoCommandName(name) ? name.ToUtf8() : std::string();
    }
    // Counts over the whole report and not one section, which is how a heading left behind in the
    // page header would be noticed.
    int32_t reportObjectCount() const
    {
        int32_t count = 0;
        (void)definition->forEveryObject([&count](RDReportObject&) {
            ++count;
            return true;
        });
        return count;
    }
    RDFieldManager& fields() const { return *dynamic_cast<RDFieldManager*>(definition->getFieldManager()); }
    // A report formula of that name and text.
    RDFormulaFieldDefinition* newFormula(const char16_t* name, const char16_t* text)
    {
        // Stays null if the field manager makes no formula. Callers assert on the result before
        // they use it.
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(fields().createFormulaField(CString(name), formula, RDFormulaFieldDefinition::ReportFormula), 0u);
        if (formula) {
            formula->setFormulaText(CString(text), document->getFormulaSyntax());
            (void)formula->compile();
        }
        return formula;
    }
    template <typename Interface>
    static ComPtr<Interface> proxyOf(CSObjectWithProxy& object, REFIID iid)
    {
        // Installed here ahead of the query, so a test need not remember to do it before asking a
        // field definition for its interface.
        RDFieldDefinitionProxy::install();
        ComPtr<Interface> made;
        EXPECT_EQ(object.queryProxyInterface(iid, reinterpret_cast<void**>(made.out())), S_OK);
        return made;
    }
    // Gives the area a second section and lists it.
    RDSection* addSecondSection(RDArea* area)
    {
        EXPECT_TRUE(area->addSection(area->getOwner()->createSection(area->isHeader(), 1)));
        // The section was added to its area only. The report's own list is rebuilt so that the
        // section can be found by its position, as designerSection does.
        definition->rebuildSectionList();
        return area->getSection(1);
    }
};

TEST_F(DesignerSectionTest, DescriptionsAndFullNameComeFromTheSection)
{
    initialise(2);
    // The second section of the second group's footer. Group index 1 gives the 2 and section index
    // 1 gives the b in "GF2b" and "Group Footer #2b".
    RDSection* second = addSecondSection(definition->getGroupAreaPair(1)->getFooterArea());
    ComPtr<IDSection> footer = designerSection(second);
    EXPECT_EQ(designerSectionText(footer.get(), &IDSection::getAbbreviation), "GF2b");
    // rfind from position 0 finds the text only at the very start, so this is a test for the
    // prefix; what follows it is left open.
    EXPECT_EQ(designerSectionText(footer.get(), &IDSection::getShortDescription).rfind("Group Footer #2b", 0), 0u);
    EXPECT_EQ(designerSectionText(footer.get(), &IDSection::getLongDescription).rfind("Group Footer #2b", 0), 0u);

    ComPtr<IDSection> details = designerSection(detailSection());
    EXPECT_EQ(designerSectionText(details.get(), &IDSection::getAbbreviation), "D");
    // A section alone in its area gets no letter, and the text ends in a blank that belongs to the
    // expected answer.
    EXPECT_EQ(designerSectionText(details.get(), &IDSection::getLongDescription), "Details ");
    EXPECT_EQ(designerSectionText(details.get(), &IDSection::getShortDescription), "Details ");
    ASSERT_TRUE(detailSection()->rename(u"Body"));
    EXPECT_EQ(designerSectionText(details.get(), &IDSection::getFullName), "Body") << "the main report adds nothing";
}

TEST_F(DesignerSectionTest, SummariesAndChartsAreOfferedBySectionKind)
{
    initialise(1);
    // The expected answers are LONG because the interface gives 0 or 1 through a LONG. Report and
    // group sections take summaries and group charts, page and detail sections take neither, and a
    // cross-tab chart of level 1 is offered in the group's sections alone.
    const struct {
        const char* what;
        RDSection* section;
        LONG summary;
        LONG groupChart;
        LONG crossTabChartOfLevel1;
    } cases[] = {
        {"report header", definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true), 1, 1, 0},
        {"report footer", definition->getSection(RDAreaPairCode::ReportKind, 0, 0, false), 1, 1, 0},
        {"group header", groupSection(0, true, 0), 1, 1, 1},
        {"group footer", groupSection(0, false, 0), 1, 1, 1},
        {"page header", definition->getSection(RDAreaPairCode::PageKind, 0, 0, true), 0, 0, 0},
        {"page footer", definition->getSection(RDAreaPairCode::PageKind, 0, 0, false), 0, 0, 0},
        {"details", detailSection(), 0, 0, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        ASSERT_NE(entry.section, nullptr);
        ComPtr<IDSection> designer = designerSection(entry.section);
        // Neither 0 nor 1, so the first check would fail if the call answered S_OK without writing
        // its result.
        LONG answer = -7;
        ASSERT_EQ(designer->canInsertSummaryField(&answer), S_OK);
        EXPECT_EQ(answer, entry.summary);
        ASSERT_EQ(designer->canInsertChart(0, 0, &answer), S_OK);
        EXPECT_EQ(answer, entry.groupChart);
        // Type 2 with level 1. The report header and footer, which allow the group chart above,
        // refuse this one.
        ASSERT_EQ(designer->canInsertChart(2, 1, &answer), S_OK);
        EXPECT_EQ(answer, entry.crossTabChartOfLevel1);
        // A graph type that is not known is no error: the call succeeds and answers 0.
        ASSERT_EQ(designer->canInsertChart(7, 0, &answer), S_OK);
        EXPECT_EQ(answer, 0) << "an unknown graph type";
    }
}

// A field gets a heading only if the option is on, the report kind is 0 and the section is the
// detail section whose content the heading stands over. For the second section that means the
// first underlays it and it does not underlay itself: flags 1 and 0 give a heading, while 0 and 0
// or 1 and 1 do not.
TEST_F(DesignerSectionTest, AFieldHeadingFollowsTheDetailSectionsUnderlays)
{
    initialise(1);
    RDSection* first = detailSection();
    RDSection* second = addSecondSection(first->getArea());
    const struct {
        const char* what;
        RDSection* section;
        int16_t firstUnderlays;
        int16_t secondUnderlays;
        int32_t reportKind;
        bool insertHeadings;
        bool heading;
    } cases[] = {
        {"first detail section", first, 0, 0, 0, true, true},
        {"option off", first, 0, 0, 0, false, false},
        {"first, underlaying", first, 1, 0, 0, true, false},
        {"second, the first underlaying", second, 1, 0, 0, true, true},
        {"second, the first not underlaying", second, 0, 0, 0, true, false},
        {"second, underlaying itself", second, 1, 1, 0, true, false},
        {"report kind 1", first, 0, 0, 1, true, false},
        {"mailing labels", first, 0, 0, 2, true, false},
        {"group header", groupSection(0, true, 0), 0, 0, 0, true, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // The rows share one report, so both underlay flags and the report kind are set anew for
        // each. Otherwise a row would inherit what the one before it left.
        first->getDesignOptions().underlaySection = entry.firstUnderlays;
        second->getDesignOptions().underlaySection = entry.secondUnderlays;
        definition->setReportKind(entry.reportKind);
        // Not used by name below. The section's automation object is fetched before getProxy is
        // asked, and holding it keeps it alive during the check.
        ComPtr<ISection> object = sectionAt(positionOf(entry.section));
        auto* proxy = dynamic_cast<RDSectionProxy*>(entry.section->getProxy());
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->wantsFieldHeading(entry.insertHeadings), entry.heading);
    }
}

// Runs the call three times: cancelled by the headless host, refused for a wrong argument, and
// accepted with a sheet that answers OK. The first two must leave the section empty, so the object
// found after the third is the one it made.
TEST_F(DesignerSectionTest, InsertSubreportPlacesTheSheetsChoiceFortyTwipsIn)
{
    initialise(0);
    RDSection* section = detailSection();
    // Tall enough that the command need not pull the subreport up.
    section->setHeight(3000);
    ComPtr<IDSection> designer = designerSection(section);
    VARIANT missing;
    VariantInit(&missing);
    // VT_ERROR with DISP_E_PARAMNOTFOUND is how Automation passes an optional argument that was
    // left out.
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;

    // Without a host the sheet is cancelled: nothing changes.
    settle();
    // The headless host keeps counting from one test to the next, so the test looks at the
    // difference and not at the number itself.
    const int asked = GetHeadlessSectionDesignerHost().sheetsAsked();
    // A cancelled sheet is not a failure, so the call answers S_OK and the caller can't tell from
    // the result that nothing was inserted.
    ASSERT_EQ(designer->insertSubreport(0, 100, 200, missing, nullptr), S_OK);
    EXPECT_EQ(GetHeadlessSectionDesignerHost().sheetsAsked(), asked + 1);
    EXPECT_EQ(section->getObjectCount(), 0);
    expectUntouched();

    DesignerSectionSheetHost host;
    ISectionDesignerHost* previous = SetSectionDesignerHost(&host);
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 3;
    // The argument is checked before the sheet comes up, so the user is not asked to fill in
    // something that would then be refused.
    EXPECT_EQ(designer->insertSubreport(0, 100, 200, number, nullptr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(host.sheets, 0) << "a wrong argument shows no sheet";

    ASSERT_EQ(designer->insertSubreport(0, 100, 200, missing, nullptr), S_OK);
    SetSectionDesignerHost(previous);
    EXPECT_EQ(host.sheets, 1);
    // The sheet receives the omitted argument as it was passed in and decides for itself what to
    // make of it.
    EXPECT_EQ(host.designersType, VT_ERROR);
    ASSERT_EQ(section->getObjectCount(), 1);
    auto* subreport = dynamic_cast<RDSubreportObject*>(section->getObject(0));
    ASSERT_NE(subreport, nullptr);
    // The command got (140, 240) and the designer report interface's
    // default size, 8640 x 720: it keeps the subreport's border inside that
    // rectangle's top-left corner.
    const RECT bounds = subreport->getBounds();
    const RECT outer = subreport->getOuterBounds();
    // The call asked for (100, 200); 100 + 40 is 140 and 200 + 40 is 240. The position is read
    // from the outer rectangle and the size from the inner one, as the border lies between them.
    EXPECT_EQ(outer.left, 140);
    EXPECT_EQ(outer.top, 240);
    EXPECT_EQ(bounds.right - bounds.left, 8640);
    EXPECT_EQ(bounds.bottom - bounds.top, 720);
    EXPECT_NE(subreport->getSubreportDocument(), nullptr);
    // The insertion is a step of the history.
    CString name;
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Insert Subreport"));
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(section->getObjectCount(), 0);
}

TEST_F(DesignerSectionTest, TheSheetsLinksRunOnceTheSubreportIsPlacedAndUndoWithIt)
{
    initialise(0);
    RDSection* section = detailSection();
    // The subreport starts at 200 + 40 and is 720 high, so it ends at 960, well inside the
    // section.
    section->setHeight(3000);
    ComPtr<IDSection> designer = designerSection(section);
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    int performs = 0;
    int undos = 0;
    DesignerSectionSheetHost host;
    // The pointer leaves the host together with the choice, and the counters below are the test's
    // only view of the command afterwards.
    host.linkCommand = new DesignerSectionLinkCommand(document, performs, undos);
    {
        // The scope ends right after the insertion, so the undo runs with the previous host back
        // in place and cannot lean on the sheet.
        const InstalledSectionHost installed(host);
        ASSERT_EQ(designer->insertSubreport(0, 100, 200, missing, nullptr), S_OK);
    }
    ASSERT_EQ(section->getObjectCount(), 1);
    // Exactly one run: the links are not performed a second time when the insertion enters the
    // history.
    EXPECT_EQ(performs, 1);
    // One undo takes back both the object and its links, so the two count as a single step for the
    // user.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(section->getObjectCount(), 0);
    EXPECT_EQ(undos, 1) << "the links go with the subreport";
}

// Each command is followed by an undo and a look at the model, so the next one starts from a known
// state. The section pointer stays valid throughout, because the section under test is itself
// never removed.
TEST_F(DesignerSectionTest, SectionCommandsAreUndoableSteps)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<IDSection> designer = designerSection(section);
    LONG minimum = 0;
    ASSERT_EQ(designer->getMinimumSectionHeight(&minimum), S_OK);
    EXPECT_EQ(minimum, section->getMinimumHeight(true));

    const int32_t before = section->getHeight();
    ASSERT_EQ(designer->changeSectionHeight(before + 500), S_OK);
    EXPECT_EQ(section->getHeight(), before + 500);
    // A height below the minimum is not refused. The call answers S_OK and uses the minimum
    // instead.
    ASSERT_EQ(designer->changeSectionHeight(minimum - 100), S_OK);
    EXPECT_EQ(section->getHeight(), minimum) << "raised to the minimum";
    // Goes back to before + 500 and not to before, which shows that the two height changes are
    // separate steps.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(section->getHeight(), before + 500);

    RDArea* area = section->getArea();
    ASSERT_EQ(designer->insertSectionBelow(), S_OK);
    ASSERT_EQ(area->getSectionCount(), 2);
    EXPECT_EQ(area->getSection(0), section) << "the new section comes below";
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(area->getSectionCount(), 1);

    // The flag is kept as found and only compared for change, so the test doesn't depend on
    // whether the section starts out shown.
    const int16_t shown = section->getDesignOptions().visible;
    ASSERT_EQ(designer->showHideSection(), S_OK);
    EXPECT_NE(section->getDesignOptions().visible, shown);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(section->getDesignOptions().visible, shown);
}

// A line or box belongs to the section it starts in, while the section it ends in keeps a
// reference to it. The test checks both sides, once with the two sections the same and once with
// the box reaching down to the report footer.
TEST_F(DesignerSectionTest, LinesAndBoxesRunToTheirEndSection)
{
    initialise(0);
    RDSection* section = detailSection();
    RDSection* footer = definition->getSection(RDAreaPairCode::ReportKind, 0, 0, false);
    ASSERT_NE(footer, nullptr);
    ComPtr<IDSection> designer = designerSection(section);
    ComPtr<ISection> footerObject = sectionAt(positionOf(footer));
    // A null end section means the section the call is made on.
    const struct {
        const char* what;
        bool box;
        ISection* endSection;
        RDSection* expectedEnd;
    } cases[] = {
        {"a line in its own section", false, nullptr, section},
        {"a box down to the report footer", true, footerObject.get(), footer},
    };
    int32_t count = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        settle();
        const HRESULT result = entry.box ? designer->insertBoxObject(100, 20, 2000, 120, entry.endSection)
                                         : designer->insertLineObject(100, 20, 2000, 20, entry.endSection);
        ASSERT_EQ(result, S_OK) << AreasErrorText();
        // Counts up here and down again after the undo, so both rows start with an empty section
        // and the new object is at index 0.
        ASSERT_EQ(section->getObjectCount(), ++count);
        RDReportObject* made = section->getObject(count - 1);
        EXPECT_EQ(made->getBounds().left, 100);
        EXPECT_EQ(made->getBounds().top, 20);
        // find gives an index, so 0 or more means that the end section refers to the object.
        EXPECT_GE(entry.expectedEnd->getDrawingObjectRefs().find(made), 0) << "it ends there";
        CString name;
        ASSERT_TRUE(document->getUndoCommandName(name));
        EXPECT_EQ(name, CString(entry.box ? u"Insert Box" : u"Insert Line"));
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        ASSERT_EQ(section->getObjectCount(), --count);
    }
}

// A host may hold on to an IDSection after its section was deleted. The interface object is still
// alive then, but has no section behind it, and calls that need one must answer E_POINTER.
// insertHyperLinks answers S_OK all the same.
TEST_F(DesignerSectionTest, AnOrphanAnswersEPointerButInsertHyperLinksSucceeds)
{
    initialise(0);
    ComPtr<ISections> sections;
    ASSERT_EQ(area(u"D")->get_Sections(sections.out()), S_OK);
    ComPtr<ISection> added;
    VARIANT last;
    VariantInit(&last);
    ASSERT_EQ(sections->Add(last, added.out()), S_OK);
    ComPtr<IDSection> designer;
    ASSERT_EQ(added->QueryInterface(IID_IDSection, reinterpret_cast<void**>(designer.out())), S_OK);
    // The detail area had one section before Add, and the index counts from 1, so 2 is the section
    // just added. The designer pointer was taken before this and outlives it.
    ASSERT_EQ(sections->Delete(AreasIndex(2)), S_OK);

    EXPECT_EQ(designer->insertHyperLinks(0, 10, 10), S_OK);
    BSTR text = nullptr;
    EXPECT_EQ(designer->getLongDescription(&text), E_POINTER);
    EXPECT_EQ(designer->getFullName(&text), E_POINTER);
    // Neither of the two failed calls wrote to the string, so there is nothing to free.
    EXPECT_EQ(text, nullptr);
    LONG answer = 0;
    // The plain answers and the commands follow the same rule as the descriptions, and no command
    // may reach the history's report through a section that is gone.
    EXPECT_EQ(designer->getMinimumSectionHeight(&answer), E_POINTER);
    EXPECT_EQ(designer->canInsertSummaryField(&answer), E_POINTER);
    EXPECT_EQ(designer->changeSectionHeight(500), E_POINTER);
    EXPECT_EQ(designer->insertSectionBelow(), E_POINTER);
    EXPECT_EQ(designer->deleteSection(), E_POINTER);
    VARIANT missing;
    VariantInit(&missing);
    EXPECT_EQ(designer->insertSubreport(0, 0, 0, missing, nullptr), E_POINTER);
}

// Every row goes the same way: prepare, insert, check the new object, undo, and compare with the
// state before. A new kind of insertion needs just another row, with the name its step has in the
// history.
TEST_F(DesignerSectionTest, EachInsertIsOneStepThatPerformUndoTakesBack)
{
    initialise(0);
    RDSection* section = detailSection();
    section->setHeight(3000);
    ComPtr<IDSection> designer = designerSection(section);
    ComPtr<IDReport> report = designerReport();
    ASSERT_TRUE(report);
    RDFormulaFieldDefinition* formula = newFormula(u"Doubled", u"2 * 21");
    ASSERT_NE(formula, nullptr);
    ComPtr<IFieldDefinition> formulaObject = proxyOf<IFieldDefinition>(*formula, IID_IFieldDefinition);
    TemporaryFolder folder;
    const std::string picture = (folder.path() / "half-inch.bmp").string();
    // At 96 pixels per inch, 48 pixels are half an inch or 720 twips wide, and 96 pixels are one
    // inch or 1440 twips high. The OLE row compares its object with these numbers.
    WriteBitmapFile(picture, 48, 96);
    DesignerSectionSheetHost sheets;
    // Needed for the subreport row: with the headless host in place the sheet would be cancelled
    // and no object would appear.
    const InstalledSectionHost installed(sheets);

    // The functions hold references to the locals above, so the report interface, the formula and
    // the picture's path have to stay alive until the loop is done.
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<HRESULT()> insert;
        const char* name;
        std::function<void(RDReportObject&)> check;
    } cases[] = {
        {"a text object at the default text size", [] {}, [&] { return designer->insertTextObject(100, 20); },
            "Insert Text Object",
            [&](RDReportObject& made) {
                LONG width = 0;
                LONG height = 0;
                ASSERT_EQ(report->getTextObjectDefaultSize(&width, &height), S_OK);
                EXPECT_TRUE(made.isTextObject());
                EXPECT_EQ(made.getWidth(), width);
            }},
        {"a field object of a formula", [] {}, [&] { return designer->insertFieldObject(formulaObject.get(), 100, 20); },
            "Insert Field",
            [&](RDReportObject& made) {
                EXPECT_TRUE(made.isFieldObject());
                EXPECT_EQ(made.getFieldDefinition(), formula);
            }},
        {"a special field", [] {}, [&] { return designer->insertSpecialVarObject(lmSVTPageNumber, 100, 20); },
            "Insert Field",
            [&](RDReportObject& made) {
                ASSERT_NE(made.getFieldDefinition(), nullptr);
                // The interface's lmSVTPageNumber must arrive in the model as its own PageNumber
                // kind.
                EXPECT_EQ(made.getFieldDefinition()->getSpecialVarKind(), RDSpecialVarFieldDefinition::PageNumber);
            }},
        {"an unbound field named after its formula", [] {},
            [&] { return designer->insertUnboundField(100, 20, lmNumberField); }, "Insert Field",
            [&](RDReportObject& made) {
                // The object and the formula made for it carry the same name. The number is 1
                // because this is the first unbound number field in the report.
                EXPECT_EQ(made.getName(), CString(u"UnboundNumber1"));
                ASSERT_NE(made.getFieldDefinition(), nullptr);
                EXPECT_EQ(made.getFieldDefinition()->getName(), CString(u"UnboundNumber1"));
            }},
        {"the pending OLE item at its extent",
            [&] {
                // The item waits in the report definition until insertOleObject takes it. It has
                // to be set afresh right before the call, as the insertion leaves nothing pending.
                auto* item = new RDOleItem(document);
                ASSERT_EQ(item->createFromPictureFile(CString::FromUtf8(picture)), 0u);
                definition->setPendingOleItem(item);
            },
            [&] { return designer->insertOleObject(100, 20); }, "Insert Object",
            [&](RDReportObject& made) {
                EXPECT_TRUE(made.isOleObject());
                EXPECT_EQ(definition->getPendingOleItem(), nullptr) << "the object took it";
                EXPECT_NEAR(made.getWidth(), 720, 2) << "48 pixels at 96 per inch";
                EXPECT_NEAR(made.getHeight(), 1440, 2);
            }},
        {"a pasted box",
            [&] {
                // The box is a local that is gone when prepare returns, so the paste can only work
                // from what was put on the clipboard. It is 500 by 300, the same size as the
                // rectangle pasted into: 600 - 100 by 320 - 20.
                RDBoxObject box(section, 0, 0, section, 500, 300, 1, 20, 0, 0, 0xFFFFFFFF, 0, 0);
                RDClipboardData data;
                ASSERT_EQ(RDObjectClipboard::copyToDataSource(box, data, nullptr), 0u);
                ASSERT_TRUE(data.putOnClipboard());
            },
            [&] { return designer->pasteObject(100, 20, 600, 320, nullptr, 600, 320); }, "Insert Object",
            [&](RDReportObject& made) { EXPECT_TRUE(made.isBoxObject()); }},
        {"a line", [] {}, [&] { return designer->insertLineObject(100, 20, 2000, 20, nullptr); }, "Insert Line",
            [&](RDReportObject& made) { EXPECT_TRUE(made.isLineObject()); }},
        {"a subreport", [] {},
            [&] {
                VARIANT missing;
                // Left as VT_EMPTY, which the call accepts as well as the omitted argument used in
                // the tests above.
                VariantInit(&missing);
                return designer->insertSubreport(0, 100, 20, missing, nullptr);
            },
            "Insert Subreport", [&](RDReportObject& made) { EXPECT_TRUE(made.isSubreportObject()); }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        settle();
        // The name and both counts are taken before prepare and insert, so the comparison after
        // the undo covers the whole row.
        const std::string kept = undoName();
        const int32_t inSection = section->getObjectCount();
        const int32_t inReport = reportObjectCount();
        entry.prepare();
        ASSERT_EQ(entry.insert(), S_OK) << AreasErrorText();
        ASSERT_EQ(section->getObjectCount(), inSection + 1);
        // New objects go to the end of the section, so the count from before the insertion is the
        // index of the new one.
        entry.check(*section->getObject(inSection));
        EXPECT_EQ(undoName(), entry.name) << "one step of the history";
        // Undoes through the designer's report interface, not through the document as the tests
        // above do; both must work on the same history.
        ASSERT_EQ(report->performUndo(), S_OK) << AreasErrorText();
        EXPECT_EQ(section->getObjectCount(), inSection);
        EXPECT_EQ(reportObjectCount(), inReport) << "a heading goes with its field";
        // The step is off the history again, and the one that was next before the row is next once
        // more.
        EXPECT_EQ(undoName(), kept);
    }
}

// The same formula is inserted twice, first in the details and then in the report header. Only the
// first may add an object to the page header, where headings go.
TEST_F(DesignerSectionTest, ADetailFieldTakesItsHeadingAndIsAtLeastAsWideAsIt)
{
    initialise(0);
    NewObjectOptions* options = NewObjectOptions::getInstance();
    ASSERT_NE(options, nullptr);
    // The rest of the test relies on this option, so it stops here if something has turned
    // headings off.
    ASSERT_EQ(options->insertHeadings, 1) << "on by default";
    RDFormulaFieldDefinition* formula = newFormula(u"A rather long formula name for a heading", u"true");
    ASSERT_NE(formula, nullptr);
    // A boolean's sample, "True", is far narrower than the heading.
    formula->setValueType(RDFieldDefinitionInterface::BooleanType);
    // Type and length are set by hand so that the field's own width stays small. If it were wider
    // than the heading, the test could not see the field being widened.
    formula->setValueLength(2);
    ComPtr<IFieldDefinition> formulaObject = proxyOf<IFieldDefinition>(*formula, IID_IFieldDefinition);
    RDSection* pageHeader = definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
    ASSERT_NE(pageHeader, nullptr);
    const int32_t headings = pageHeader->getObjectCount();
    ComPtr<IDSection> designer = designerSection(detailSection());
    ASSERT_EQ(designer->insertFieldObject(formulaObject.get(), 100, 20), S_OK) << AreasErrorText();
    ASSERT_EQ(pageHeader->getObjectCount(), headings + 1);
    // The heading is the last object of the page header, at the index equal to the count taken
    // before the insertion.
    RDReportObject* heading = pageHeader->getObject(headings);
    CString headingText;
    ASSERT_TRUE(heading->getPlainText(headingText));
    EXPECT_EQ(headingText, formula->getShortName());
    RDReportObject* field = detailSection()->getObject(detailSection()->getObjectCount() - 1);
    // The designer report interface never widens a field for its heading.
    LONG width = 0;
    LONG height = 0;
    // Asks for the width the field would have by itself. The inserted field must be wider, which
    // can only come from its heading.
    ASSERT_EQ(designerReport()->getFieldDefaultSize(formulaObject.get(), &width, &height), S_OK);
    EXPECT_LT(width, field->getWidth());

    // Counts the objects of the report header, the section the next insertion goes to.
    const int32_t inGroupHeader = definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true)->getObjectCount();
    ComPtr<IDSection> reportHeader = designerSection(definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true));
    ASSERT_EQ(reportHeader->insertFieldObject(formulaObject.get(), 100, 20), S_OK);
    EXPECT_EQ(pageHeader->getObjectCount(), headings + 1) << "no heading outside the details";
    EXPECT_EQ(definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true)->getObjectCount(), inGroupHeader + 1);
}

// The object to delete is named by its interface alone, and the report is searched for it. The two
// refusals show that the argument must be an interface of a report object, not just any valid
// pointer.
TEST_F(DesignerSectionTest, DeleteObjectIsAStepAndRefusesWhatIsNoObjectOfTheReport)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<IDSection> designer = designerSection(section);
    // The order of these two insertions gives the indexes used in the table: the line is 0 and the
    // text is 1.
    ASSERT_EQ(designer->insertLineObject(100, 20, 2000, 20, nullptr), S_OK);
    ASSERT_EQ(designer->insertTextObject(100, 100), S_OK);
    ASSERT_EQ(section->getObjectCount(), 2);
    ComPtr<IDReport> report = designerReport();

    const struct {
        const char* what;
        int32_t index;
    } cases[] = {
        {"a text", 1},
        {"a line", 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDReportObject* object = section->getObject(entry.index);
        ComPtr<IDispatch> objectInterface = proxyOf<IDispatch>(*object, IID_IDispatch);
        // The section given need not hold the object.
        ComPtr<IDSection> other = designerSection(definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true));
        ASSERT_EQ(other->DeleteObject(objectInterface.get()), S_OK) << AreasErrorText();
        EXPECT_EQ(section->getObjectCount(), 1);
        EXPECT_EQ(undoName(), "Clear");
        ASSERT_EQ(report->performUndo(), S_OK) << AreasErrorText();
        // The undo must bring the object back, because the next row picks its own by index from
        // the same section.
        ASSERT_EQ(section->getObjectCount(), 2);
    }
    // Comes after the insertions and undos above, so that expectUntouched judges the two refused
    // calls and nothing before them.
    settle();
    EXPECT_EQ(designer->DeleteObject(nullptr), E_INVALIDARG);
    // A section also has an IDispatch, so this call gets past the null check and must be refused
    // for what the object is.
    ComPtr<IDispatch> notAnObject = proxyOf<IDispatch>(*section, IID_IDispatch);
    EXPECT_EQ(designer->DeleteObject(notAnObject.get()), E_INVALIDARG);
    EXPECT_EQ(section->getObjectCount(), 2);
    expectUntouched();
}

// Sets the two outcomes without an insertion apart. What can't be done is an error, E_FAIL or
// E_INVALIDARG, while an expert the user cancels is S_OK. In both cases the section and the
// history stay as they were.
TEST_F(DesignerSectionTest, WithNothingPendingOrAnExpertCancelledNothingIsInserted)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<IDSection> designer = designerSection(section);
    settle();
    // No OLE item was made pending here, unlike in the test of the insertions, so there is nothing
    // to place.
    EXPECT_EQ(designer->insertOleObject(100, 20), E_FAIL);
    const int asked = GetHeadlessSectionDesignerHost().expertsAsked();
    EXPECT_EQ(designer->insertCrossTab(0, 100, 20), S_OK);
    // The count shows that the expert really was asked and the S_OK does not come from skipping
    // it.
    EXPECT_EQ(GetHeadlessSectionDesignerHost().expertsAsked(), asked + 1);
    // lmInt8sField is a value of the field type enumeration, yet no unbound field can be made of
    // it.
    EXPECT_EQ(designer->insertUnboundField(100, 20, lmInt8sField), E_INVALIDARG);
    EXPECT_EQ(designer->insertSpecialVarObject(99, 100, 20), E_INVALIDARG);
    EXPECT_EQ(designer->insertFieldObject(nullptr, 100, 20), E_INVALIDARG);
    EXPECT_EQ(section->getObjectCount(), 0);
    expectUntouched();
}

} // namespace
