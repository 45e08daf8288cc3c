// One area's automation object driven as a host drives it, then checked on
// the report: the option flags with their no-op puts and notifications,
// the condition formulas by index and name, copies, name, the detail and
// group members' refusals, printing, orphans and the designer's show/hide.
#include "automation/areas/RDAreaProxy.h"

#include "automation/areas/CMSections.h"
#include "report/document/RDPrintingProgress.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/automation/areas/AreasAutomationFixture.h"
#include "typelib/Lumora/ISections.h"

namespace {

// These codes are built as an error of the interface facility, 0x80040000, with the message number
// plus 0x200 in the low half: 30412 is 0x76CC, which gives 0x78CC and so 0x800478CC. Each
// expectation on one of them also fixes this layout.
constexpr HRESULT AreaProxyInvalidFormulaName = static_cast<HRESULT>(0x80040000u | (30412 + 0x200));
constexpr HRESULT AreaProxyNotGroupArea = static_cast<HRESULT>(0x80040000u | (31411 + 0x200));
constexpr HRESULT AreaProxyNotDetailArea = static_cast<HRESULT>(0x80040000u | (31412 + 0x200));
constexpr HRESULT AreaProxyInvalidName = static_cast<HRESULT>(0x80040000u | (31410 + 0x200));

// One on/off option seen from both sides: the pair of interface members a host calls, and the
// model field and condition formula they must reach. Member pointers let one loop run the same
// checks on each option.
struct AreaProxyFlag {
    const char* name;
    HRESULT (IArea::*get)(VARIANT_BOOL*);
    HRESULT (IArea::*put)(VARIANT_BOOL);
    int16_t RDSectionOptionsInstance::* flag;
    // The id under which the model keeps the option's condition formula. It is a separate
    // numbering from formulaIndex, which is what a host passes, so the two must not be swapped.
    int32_t formulaId;
    // The automation index of the flag's condition formula.
    LONG formulaIndex;
};

// Only options that share one behaviour belong here: the put sets the field as given and sends
// HintAreaOptions. Suppress and HideForDrillDown are inverted in the model and send other hints,
// so they have tests of their own.
const AreaProxyFlag kAreaProxyFlags[] = {
    {"KeepTogether", &IArea::get_KeepTogether, &IArea::put_KeepTogether, &RDSectionOptionsInstance::keepTogether,
        RDSectionOptions::KeepTogetherFormula, 4},
    {"NewPageAfter", &IArea::get_NewPageAfter, &IArea::put_NewPageAfter, &RDSectionOptionsInstance::newPageAfter,
        RDSectionOptions::NewPageAfterFormula, 2},
    {"NewPageBefore", &IArea::get_NewPageBefore, &IArea::put_NewPageBefore,
        &RDSectionOptionsInstance::newPageBefore, RDSectionOptions::NewPageBeforeFormula, 3},
    {"PrintAtBottomOfPage", &IArea::get_PrintAtBottomOfPage, &IArea::put_PrintAtBottomOfPage,
        &RDSectionOptionsInstance::printAtBottomOfPage, RDSectionOptions::PrintAtBottomFormula, 1},
    {"ResetPageNumberAfter", &IArea::get_ResetPageNumberAfter, &IArea::put_ResetPageNumberAfter,
        &RDSectionOptionsInstance::resetPageNumberAfter, RDSectionOptions::ResetPageNumberFormula, 6},
};

// The tests change an area through its proxy and then look at three things: the model's options,
// the document's modified and undo state, and the changes recorded by the view.
class RDAreaProxyTest : public AreasAutomationFixture {
protected:
    // Counts from zero like the definition, while area names count from one: groupHeader(0) is the
    // area that area(u"GH1") drives.
    RDArea* groupHeader(int32_t index) const { return definition->getGroupAreaPair(index)->getHeaderArea(); }

    // Starts over from a clean flag, history step and views.
    void settle()
    {
        // The step runs first, so that whatever it marks or reports is wiped by the two lines
        // after it. A failure here leaves only this helper, and the calling test goes on.
        ASSERT_EQ(document->executeCommand(new AreasKeptStep(document)), Status::Ok);
        document->SetModifiedFlag(FALSE);
        view.changes.clear();
    }

    std::string formulaText(IArea* area, VARIANT name)
    {
        BSTR text = nullptr;
        EXPECT_EQ(area->get_ConditionFormula(name, &text), S_OK);
        // A null string and an empty one both come back as "", so a test using this helper cannot
        // tell them apart.
        std::string utf8 = CString(text ? text : u"").ToUtf8();
        SysFreeString(text);
        return utf8;
    }
};

TEST_F(RDAreaProxyTest, AFlagPutOfTheCurrentValueChangesNothing)
{
    initialise(1);
    const ComPtr<IArea> header = area(u"GH1");
    for (const AreaProxyFlag& flag : kAreaProxyFlags) {
        SCOPED_TRACE(flag.name);
        // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so a getter that writes nothing is caught.
        VARIANT_BOOL value = 7;
        ASSERT_EQ(((*header).*flag.get)(&value), S_OK);
        // The current value is read from the model, not assumed, so the loop holds whatever
        // default an option has.
        const bool set = groupHeader(0)->getAreaOptions().*flag.flag != 0;
        EXPECT_EQ(value, set ? VARIANT_TRUE : VARIANT_FALSE);
        // Any non-zero value counts as true.
        EXPECT_EQ(((*header).*flag.put)(set ? 5 : VARIANT_FALSE), S_OK);
        expectUntouched();
    }
}

TEST_F(RDAreaProxyTest, AFlagPutSetsTheOptionDropsItsConditionAndTellsTheViews)
{
    initialise(1);
    const ComPtr<IArea> header = area(u"GH1");
    for (const AreaProxyFlag& flag : kAreaProxyFlags) {
        SCOPED_TRACE(flag.name);
        RDSectionOptions& options = groupHeader(0)->getAreaOptions();
        // Remembers the starting value; from the first put on, the option holds the opposite. For
        // an option that starts off, both puts in this round pass VARIANT_TRUE.
        const bool was = options.*flag.flag != 0;
        EXPECT_EQ(((*header).*flag.put)(was ? VARIANT_FALSE : VARIANT_TRUE), S_OK);
        EXPECT_EQ(options.*flag.flag != 0, !was);
        expectChanged({RDAreaProxy::HintAreaOptions});
        // Clears the recorded changes, as the expectation after the second put must not see those
        // of the first.
        settle();

        // With a condition set, a put of the same value removes it.
        VARIANT index = AreasIndex(flag.formulaIndex);
        BSTR text = SysAllocString(u"PageNumber > 1");
        ASSERT_EQ(header->put_ConditionFormula(index, text), S_OK);
        SysFreeString(text);
        ASSERT_NE(options.getConditionFormula(flag.formulaId), nullptr);
        // Setting the formula sends the same hint as the flag put, so it has to be cleared before
        // the put under test.
        settle();
        // The value equals the current one, yet this is no no-op: the condition would still decide
        // the option, so the put must drop it and report a change.
        EXPECT_EQ(((*header).*flag.put)(was ? VARIANT_FALSE : VARIANT_TRUE), S_OK);
        EXPECT_EQ(options.getConditionFormula(flag.formulaId), nullptr);
        EXPECT_EQ(formulaText(header.get(), index), "");
        expectChanged({RDAreaProxy::HintAreaOptions});
        settle();
    }
}

TEST_F(RDAreaProxyTest, SuppressTellsEachSectionOfTheAreaAndReadsTrue)
{
    initialise(1);
    RDArea* target = groupHeader(0);
    // Adds two sections to the one the area starts with. With three, one notification for the area
    // can be told from one for each section.
    for (uint16_t number = 1; number < 3; ++number) {
        RDSection* section = target->getOwner()->createSection(true, number);
        ASSERT_NE(section, nullptr);
        ASSERT_TRUE(target->insertSection(section));
    }
    ASSERT_EQ(target->getSectionCount(), 3);
    const ComPtr<IArea> header = area(u"GH1");
    // Nothing is suppressed yet, so this put asks for the current state and must leave document
    // and views alone.
    EXPECT_EQ(header->put_Suppress(VARIANT_FALSE), S_OK);
    expectUntouched();
    EXPECT_EQ(header->put_Suppress(VARIANT_TRUE), S_OK);
    ASSERT_EQ(view.changes.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(view.changes[static_cast<size_t>(i)].hint, RDAreaProxy::HintSectionShownOrHidden);
        // The subject is the section and not the area, and the notifications come in section
        // order.
        EXPECT_EQ(view.changes[static_cast<size_t>(i)].subject, target->getSection(i));
    }
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(hasUndo());
    // The model stores the opposite of what the host sees: Suppress true is visible 0.
    EXPECT_EQ(target->getAreaOptions().visible, 0);
    VARIANT_BOOL suppressed = VARIANT_FALSE;
    ASSERT_EQ(header->get_Suppress(&suppressed), S_OK);
    EXPECT_EQ(suppressed, VARIANT_TRUE);
}

TEST_F(RDAreaProxyTest, HideForDrillDownClearsShowAreaAndNamesTheArea)
{
    initialise(1);
    const ComPtr<IArea> header = area(u"GH1");
    VARIANT_BOOL hidden = VARIANT_TRUE;
    ASSERT_EQ(header->get_HideForDrillDown(&hidden), S_OK);
    EXPECT_EQ(hidden, VARIANT_FALSE);
    EXPECT_EQ(header->put_HideForDrillDown(VARIANT_TRUE), S_OK);
    // Inverted like Suppress, but kept in showArea. Here the views get a single notification that
    // names the area, not one for each section.
    EXPECT_EQ(groupHeader(0)->getAreaOptions().showArea, 0);
    expectChanged({RDAreaProxy::HintAreaShownOrHidden});
    EXPECT_EQ(view.changes.front().subject, groupHeader(0));
}

TEST_F(RDAreaProxyTest, ConditionFormulasAreNamedByIndexOrByNameAndFailAsTabled)
{
    initialise(1);
    const ComPtr<IArea> header = area(u"GH1");
    VARIANT keepTogether = AreasName(u"KeepTogether");
    BSTR text = SysAllocString(u"GroupNumber > 2");
    ASSERT_EQ(header->put_ConditionFormula(keepTogether, text), S_OK);
    expectChanged({RDAreaProxy::HintAreaOptions});
    const RDFieldDefinitionInterface* formula
        = groupHeader(0)->getAreaOptions().getConditionFormula(RDSectionOptions::KeepTogetherFormula);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->getFormulaText(), CString(u"GroupNumber > 2"));
    // The host passes only text; the formula takes its syntax from the document's current setting.
    EXPECT_EQ(formula->getSyntax(), document->getFormulaSyntax());
    settle();
    // The same text again changes nothing.
    EXPECT_EQ(header->put_ConditionFormula(keepTogether, text), S_OK);
    expectUntouched();
    SysFreeString(text);

    static BSTR lowerCase = SysAllocString(u"keeptogether");
    VARIANT byReference;
    VariantInit(&byReference);
    // Some hosts pass strings by reference. This name also differs in case from the table's, so
    // one read checks that the reference is followed and that case is ignored.
    byReference.vt = VT_BSTR | VT_BYREF;
    byReference.pbstrVal = &lowerCase;
    VARIANT shortIndex;
    VariantInit(&shortIndex);
    shortIndex.vt = VT_I2;
    shortIndex.iVal = 4;
    EXPECT_EQ(formulaText(header.get(), AreasIndex(4)), "GroupNumber > 2");
    EXPECT_EQ(formulaText(header.get(), shortIndex), "GroupNumber > 2");
    EXPECT_EQ(formulaText(header.get(), byReference), "GroupNumber > 2");
    // Index 0 is a valid option that has no formula yet. That is a success with empty text, unlike
    // an index outside the table.
    EXPECT_EQ(formulaText(header.get(), AreasIndex(0)), "") << "an option without a formula reads empty";

    VARIANT real;
    VariantInit(&real);
    real.vt = VT_R8;
    // 4 is a valid index as an integer, so only the type can be the reason for the refusal.
    real.dblVal = 4;
    // The beginning of KeepTogether, which shows that a name must match as a whole.
    VARIANT unknownName = AreasName(u"Keep");
    const struct {
        const char* what;
        VARIANT name;
        HRESULT result;
        const char* error;
    } failures[] = {
        {"index 10", AreasIndex(10), AreaProxyInvalidFormulaName, "Invalid formula name."},
        {"index -1", AreasIndex(-1), AreaProxyInvalidFormulaName, "Invalid formula name."},
        {"a name not in the table", unknownName, E_INVALIDARG, ""},
        {"another type", real, DISP_E_TYPEMISMATCH, ""},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        // Error information stays with the thread until it is replaced or fetched, so an earlier
        // row's text could otherwise be taken for this one's.
        SetErrorInfo(0, nullptr);
        // Starts from a pointer that is not null, to prove that a failing get sets its output to
        // null. It is never used as a string.
        BSTR read = reinterpret_cast<BSTR>(&read);
        EXPECT_EQ(header->get_ConditionFormula(failure.name, &read), failure.result);
        EXPECT_EQ(read, nullptr);
        GUID guid{};
        EXPECT_EQ(AreasErrorText(&guid), failure.error);
        if (*failure.error) {
            EXPECT_EQ(guid, IID_IArea);
        }
        BSTR written = SysAllocString(u"true");
        EXPECT_EQ(header->put_ConditionFormula(failure.name, written), failure.result);
        SysFreeString(written);
        EXPECT_EQ(AreasErrorText(), failure.error);
    }
    // The failure table holds a plain copy of this variant that shares its string, so it is
    // cleared only after the loop.
    VariantClear(&unknownName);
    VariantClear(&keepTogether);
}

TEST_F(RDAreaProxyTest, EachConditionFormulaIndexReachesItsOption)
{
    initialise(1);
    const ComPtr<IArea> header = area(u"GH1");
    const struct {
        LONG index;
        const char16_t* name;
        int32_t formulaId;
    } cases[] = {
        {0, u"Suppress", RDSectionOptions::PrintedFormula},
        {1, u"PrintAtBottomOfPage", RDSectionOptions::PrintAtBottomFormula},
        {2, u"NewPageAfter", RDSectionOptions::NewPageAfterFormula},
        {3, u"NewPageBefore", RDSectionOptions::NewPageBeforeFormula},
        {4, u"KeepTogether", RDSectionOptions::KeepTogetherFormula},
        {6, u"ResetPageNumberAfter", RDSectionOptions::ResetPageNumberFormula},
        {9, u"ShowArea", RDSectionOptions::DrillDownVisibleFormula},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.index);
        // Each option gets a different text, such as "GroupNumber = 4" for index 4. A formula
        // stored under the wrong option would show up as the wrong text.
        const std::u16string text = u"GroupNumber = " + CString::FromUtf8(std::to_string(item.index)).str();
        BSTR formula = SysAllocString(text.c_str());
        ASSERT_EQ(header->put_ConditionFormula(AreasIndex(item.index), formula), S_OK);
        SysFreeString(formula);
        const RDFieldDefinitionInterface* made = groupHeader(0)->getAreaOptions().getConditionFormula(item.formulaId);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getFormulaText().str(), text);
        VARIANT name = AreasName(item.name);
        // Written by index and read by name, so both ways of naming the option must lead to the
        // same formula.
        EXPECT_EQ(formulaText(header.get(), name), CString(text).ToUtf8());
        VariantClear(&name);
    }
}

TEST_F(RDAreaProxyTest, AConditionFormulaOfAnOptionTheAreaLacksIsRefused)
{
    initialise(0);
    const struct {
        const char16_t* area;
        const char16_t* formula;
    } cases[] = {
        {u"D", u"SuppressIfBlank"},
        {u"RH", u"UnderlaySection"},
        {u"RF", u"BackColor"},
        {u"PH", u"ShowArea"},
        {u"PF", u"KeepTogether"},
        {u"RH", u"NewPageBefore"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(CString(item.area).ToUtf8() + " " + CString(item.formula).ToUtf8());
        const ComPtr<IArea> target = area(item.area);
        VARIANT name = AreasName(item.formula);
        BSTR text = SysAllocString(u"true");
        // These names are known but not offered by the area, so the result is the invalid formula
        // name error and not the E_INVALIDARG that an unknown name gets.
        EXPECT_EQ(target->put_ConditionFormula(name, text), AreaProxyInvalidFormulaName);
        EXPECT_EQ(AreasErrorText(), "Invalid formula name.");
        SysFreeString(text);
        VariantClear(&name);
        expectUntouched();
    }
}

TEST_F(RDAreaProxyTest, CopiesToPrintIsTheDetailAreasAndOnlyAPositiveCountIsTaken)
{
    initialise(1);
    const ComPtr<IArea> detail = area(u"D");
    SHORT copies = 0;
    ASSERT_EQ(detail->get_CopiesToPrint(&copies), S_OK);
    EXPECT_EQ(copies, 1);
    // The count is already 1, so this put must not mark the document or tell the views.
    EXPECT_EQ(detail->put_CopiesToPrint(1), S_OK);
    expectUntouched();
    // Zero and negative counts are refused before anything is changed.
    EXPECT_EQ(detail->put_CopiesToPrint(0), E_INVALIDARG);
    EXPECT_EQ(detail->put_CopiesToPrint(-3), E_INVALIDARG);
    expectUntouched();
    EXPECT_EQ(detail->put_CopiesToPrint(3), S_OK);
    // The count is kept on the detail object itself, while the notification below names its header
    // area.
    EXPECT_EQ(static_cast<RDDetailArea*>(definition->getDetailArea())->getCopiesToPrint(), 3);
    expectChanged({RDAreaProxy::HintAreaShownOrHidden});
    EXPECT_EQ(view.changes.front().subject, definition->getDetailArea()->getHeaderArea());

    const ComPtr<IArea> footer = area(u"GF1");
    SetErrorInfo(0, nullptr);
    // 0 is also a bad count, but the answer is about the area: its kind is checked before the
    // value.
    EXPECT_EQ(footer->put_CopiesToPrint(0), AreaProxyNotDetailArea);
    EXPECT_EQ(AreasErrorText(), "Not detail area.");
    LONG width = 0;
    EXPECT_EQ(footer->get_DetailWidth(&width), AreaProxyNotDetailArea);
    SHORT number = 0;
    EXPECT_EQ(footer->get_GroupNumber(&number), S_OK);
    // Group numbers count from one for the host, so the first group's footer answers 1.
    EXPECT_EQ(number, 1);
    EXPECT_EQ(detail->get_GroupNumber(&number), AreaProxyNotGroupArea);
    EXPECT_EQ(AreasErrorText(), "Not group area.");
}

TEST_F(RDAreaProxyTest, TheDetailAreaReadsTheMultiColumnLayout)
{
    initialise(0);
    RDMultiColumnInfo& columns = definition->getMultiColumnInfo();
    // Three different values, so a getter that reads a neighbouring field is caught.
    columns.detailWidth = 2880;
    columns.detailHeight = 1440;
    columns.horizontalGap = 120;
    const ComPtr<IArea> detail = area(u"D");
    LONG width = 0;
    LONG height = 0;
    LONG gap = 0;
    ASSERT_EQ(detail->get_DetailWidth(&width), S_OK);
    ASSERT_EQ(detail->get_DetailHeight(&height), S_OK);
    ASSERT_EQ(detail->get_HorizontalGap(&gap), S_OK);
    EXPECT_EQ(width, 2880);
    EXPECT_EQ(height, 1440);
    EXPECT_EQ(gap, 120);
}

TEST_F(RDAreaProxyTest, ARenameTellsTheOldNameAndAnEmptyNameIsRefused)
{
    initialise(0);
    const ComPtr<IArea> header = area(u"RH");
    RDArea* model = definition->getReportAreaPair()->getHeaderArea();
    // A copy taken before the rename, since the notification has to carry the name the area no
    // longer has.
    const CString before = model->getName();
    BSTR empty = SysAllocString(u"");
    EXPECT_EQ(header->put_Name(empty), AreaProxyInvalidName);
    EXPECT_EQ(AreasErrorText(), "Invalid Name.");
    SysFreeString(empty);
    // A name already used by another area, here the report footer, is refused with the same error
    // as an empty one.
    BSTR taken = SysAllocString(definition->getReportAreaPair()->getFooterArea()->getName().GetString());
    EXPECT_EQ(header->put_Name(taken), AreaProxyInvalidName);
    SysFreeString(taken);
    expectUntouched();

    BSTR name = SysAllocString(u"Opening");
    EXPECT_EQ(header->put_Name(name), S_OK);
    EXPECT_EQ(model->getName(), CString(u"Opening"));
    expectChanged({RDAreaProxy::HintAreaRenamed});
    EXPECT_EQ(view.changes.front().subject, model);
    EXPECT_EQ(view.changes.front().oldName, before);
    // Clears the rename's notification, so the repeated put below is judged alone.
    settle();
    // The area's own name does not count as taken: putting it again succeeds and changes nothing.
    EXPECT_EQ(header->put_Name(name), S_OK);
    expectUntouched();
    SysFreeString(name);
    BSTR read = nullptr;
    ASSERT_EQ(header->get_Name(&read), S_OK);
    EXPECT_EQ(CString(read), CString(u"Opening"));
    SysFreeString(read);
}

TEST_F(RDAreaProxyTest, PutsAreRefusedWhileTheReportPrintsAndGetsStillAnswer)
{
    initialise(1);
    const ComPtr<IArea> detail = area(u"D");
    // Lives to the end of the test, so the puts in the table and the get at the end all run while
    // the report prints.
    const RDPrintingInProgress printing(*document);
    VARIANT index = AreasIndex(4);
    BSTR text = SysAllocString(u"true");
    const struct {
        const char* member;
        HRESULT result;
    } refused[] = {
        {"Suppress", detail->put_Suppress(VARIANT_TRUE)},
        {"HideForDrillDown", detail->put_HideForDrillDown(VARIANT_TRUE)},
        {"KeepTogether", detail->put_KeepTogether(VARIANT_TRUE)},
        {"NewPageAfter", detail->put_NewPageAfter(VARIANT_TRUE)},
        {"NewPageBefore", detail->put_NewPageBefore(VARIANT_TRUE)},
        {"PrintAtBottomOfPage", detail->put_PrintAtBottomOfPage(VARIANT_TRUE)},
        {"ResetPageNumberAfter", detail->put_ResetPageNumberAfter(VARIANT_TRUE)},
        {"CopiesToPrint", detail->put_CopiesToPrint(2)},
        {"Name", detail->put_Name(text)},
        {"ConditionFormula", detail->put_ConditionFormula(index, text)},
    };
    SysFreeString(text);
    for (const auto& item : refused) {
        SCOPED_TRACE(item.member);
        EXPECT_EQ(item.result, E_ACCESSDENIED);
    }
    expectUntouched();
    VARIANT_BOOL value = 7;
    EXPECT_EQ(detail->get_KeepTogether(&value), S_OK);
    // The refused put of VARIANT_TRUE above must have left the option off.
    EXPECT_EQ(value, VARIANT_FALSE);
}

TEST_F(RDAreaProxyTest, AnAreaThatGoesLeavesAnOrphanAnsweringEPointer)
{
    initialise(2);
    const ComPtr<IArea> inner = area(u"GH2");
    ISections* sections = nullptr;
    ASSERT_EQ(inner->get_Sections(&sections), S_OK);
    // Taken while the area still exists, to check that a collection already handed out is orphaned
    // together with its area.
    const ComPtr<ISections> held = ComPtr<ISections>::adopt(sections);
    // Pair 1 is the second group, the one whose header is GH2.
    ASSERT_EQ(definition->deleteGroupAreaPair(definition->getGroupAreaPair(1), false), 0u);
    LMAreaKind kind{};
    VARIANT_BOOL flag = 0;
    BSTR name = nullptr;
    LONG count = 0;
    IReport* report = nullptr;
    // The host still holds references, so the proxies outlive the area. They must answer with an
    // error instead of reaching for a section or area that is gone.
    EXPECT_EQ(inner->get_Kind(&kind), E_POINTER);
    EXPECT_EQ(inner->get_Name(&name), E_POINTER);
    EXPECT_EQ(inner->get_Suppress(&flag), E_POINTER);
    EXPECT_EQ(inner->put_KeepTogether(VARIANT_TRUE), E_POINTER);
    EXPECT_EQ(inner->get_Parent(&report), E_POINTER);
    EXPECT_EQ(held->get_Count(&count), E_POINTER);
    // Asking the orphan for another interface still works; only the members that need the area
    // fail.
    auto designer = ComPtr<IDArea>::query(inner.get(), IID_IDArea);
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->showHideArea(), E_POINTER);
}

TEST_F(RDAreaProxyTest, SectionsCountTheAreasSectionsAndLeadBackToIt)
{
    initialise(0);
    const ComPtr<IArea> detail = area(u"D");
    ISections* sections = nullptr;
    ASSERT_EQ(detail->get_Sections(&sections), S_OK);
    const ComPtr<ISections> held = ComPtr<ISections>::adopt(sections);
    LONG count = 0;
    ASSERT_EQ(held->get_Count(&count), S_OK);
    EXPECT_EQ(count, definition->getDetailArea()->getHeaderArea()->getSectionCount());
    IDispatch* parent = nullptr;
    ASSERT_EQ(held->get_Parent(&parent), S_OK);
    // Compared by address: the parent must be the very object the host started from, not a second
    // proxy for the same area.
    EXPECT_EQ(parent, static_cast<IDispatch*>(detail.get()));
    parent->Release();
    IReport* report = nullptr;
    ASSERT_EQ(detail->get_Parent(&report), S_OK);
    IReport* face = nullptr;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    // The area's parent is the interface the document itself gives out. Both calls return a
    // reference, and each is released below.
    EXPECT_EQ(report, face);
    report->Release();
    face->Release();
}

TEST_F(RDAreaProxyTest, TheDesignerShowsAndHidesAnAreaAsAnUndoableStepNamedByItsState)
{
    initialise(1);
    const ComPtr<IArea> header = area(u"GH1");
    auto designer = ComPtr<IDArea>::query(header.get(), IID_IDArea);
    ASSERT_TRUE(designer);
    CString name;
    // The state runs 1, 0 after hiding, 1 after undo, 0 after redo. Unlike the automation puts,
    // the designer's call goes through the undo history.
    ASSERT_EQ(designer->showHideArea(), S_OK);
    EXPECT_EQ(groupHeader(0)->getAreaOptions().showArea, 0);
    EXPECT_TRUE(document->IsModified());
    ASSERT_TRUE(document->getUndoCommandName(name));
    // The name says what the step did, not what undoing it would do, so undo and redo show the
    // same text.
    EXPECT_EQ(name, u"Hide Sections");
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_EQ(groupHeader(0)->getAreaOptions().showArea, 1);
    ASSERT_TRUE(document->getRedoCommandName(name));
    EXPECT_EQ(name, u"Hide Sections");
    ASSERT_EQ(document->redoCommand(), 0u);
    EXPECT_EQ(groupHeader(0)->getAreaOptions().showArea, 0);

    // Hidden, the same member shows the area again, under the other name.
    ASSERT_EQ(designer->showHideArea(), S_OK);
    EXPECT_EQ(groupHeader(0)->getAreaOptions().showArea, 1);
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, u"Show Sections");
    // Two undos go back through both steps: the first takes back the showing and gives 0, the
    // second takes back the hiding and gives 1.
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_EQ(groupHeader(0)->getAreaOptions().showArea, 0);
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_EQ(groupHeader(0)->getAreaOptions().showArea, 1);

    // A page area has no show-area option: nothing happens.
    settle();
    const ComPtr<IArea> page = area(u"PH");
    auto pageDesigner = ComPtr<IDArea>::query(page.get(), IID_IDArea);
    ASSERT_TRUE(pageDesigner);
    // The call reports success even though it does nothing, so S_OK alone does not tell the caller
    // that an area was shown or hidden.
    EXPECT_EQ(pageDesigner->showHideArea(), S_OK);
    EXPECT_EQ(definition->getPageAreaPair()->getHeaderArea()->getAreaOptions().showArea, 1);
    expectUntouched();
}

TEST_F(RDAreaProxyTest, TheProxyAnswersItsInterfacesAndErrorInformationForIAreaAlone)
{
    initialise(0);
    const ComPtr<IArea> header = area(u"RH");
    EXPECT_TRUE(ComPtr<IDispatch>::query(header.get(), IID_IDispatch));
    EXPECT_TRUE(ComPtr<IDArea>::query(header.get(), IID_IDArea));
    auto support = ComPtr<ISupportErrorInfo>::query(header.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IArea), S_OK);
    // S_FALSE is the standard answer for an interface without error information. A host that asks
    // first will therefore look for an error text only after a failing IArea call.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IAreas), S_FALSE);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDArea), S_FALSE);
}

} // namespace
