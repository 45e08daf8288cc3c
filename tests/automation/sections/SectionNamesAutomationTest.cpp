// A section's name, condition formulas and CSS class as a host reaches
// them through ISection, checked on the section, its area, the history,
// the views and the document.
#include "automation/sections/RDSectionProxy.h"

#include "report/sections/RDSectionOptions.h"
#include "tests/automation/sections/SectionAutomationFixture.h"

namespace {

// Each test takes a section and its ISection object, puts values as a host would, and checks them
// both by reading back through the object and on the C++ options behind it. settle() stands
// between the set-up and the puts being judged, so that expectChanged or expectUntouched answers
// for those puts alone. Condition formulas live either in the section's own options or in those of
// its area, and that decides what a put does during formatting. Here the instance and frozen
// states are entered by direct calls, without firing the Format event.
constexpr HRESULT SectionNamesInvalidName = static_cast<HRESULT>(0x80047CB2u);
constexpr HRESULT SectionNamesInvalidFormulaName = static_cast<HRESULT>(0x800478CCu);

// The reading helpers expect S_OK themselves, while the putting helpers hand the HRESULT back for
// the test to judge. A get that should fail therefore has to call the interface directly.
class SectionNamesAutomationTest : public SectionAutomationFixture {
protected:
    std::string sectionNamesRead(ISection* object)
    {
        BSTR name = nullptr;
        EXPECT_EQ(object->get_Name(&name), S_OK);
        // A null BSTR counts as an empty string, so it is read as one instead of being passed to
        // CString.
        std::string utf8 = CString(name ? name : u"").ToUtf8();
        SysFreeString(name);
        return utf8;
    }
    // The string stays the caller's and is freed right after the put, so the name read back later
    // cannot depend on this buffer.
    HRESULT sectionNamesPut(ISection* object, const char16_t* name)
    {
        BSTR text = SysAllocString(name);
        const HRESULT result = object->put_Name(text);
        SysFreeString(text);
        return result;
    }
    // `kind` is passed as a plain copy of the VARIANT, so a string inside it still belongs to the
    // caller, who clears it.
    std::string sectionNamesFormula(ISection* object, VARIANT kind)
    {
        BSTR text = nullptr;
        EXPECT_EQ(object->get_ConditionFormula(kind, &text), S_OK);
        std::string utf8 = CString(text ? text : u"").ToUtf8();
        SysFreeString(text);
        return utf8;
    }
    HRESULT sectionNamesPutFormula(ISection* object, VARIANT kind, const char16_t* text)
    {
        BSTR formula = SysAllocString(text);
        const HRESULT result = object->put_ConditionFormula(kind, formula);
        SysFreeString(formula);
        return result;
    }
};

TEST_F(SectionNamesAutomationTest, NamePutTakesValidFreeNamesAndEmptiesTheHistory)
{
    // One group is needed: its header section supplies the name that is already taken in the cases
    // below.
    initialise(1);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    ASSERT_EQ(sectionNamesPut(object.get(), u"Totals"), S_OK);
    EXPECT_EQ(sectionNamesRead(object.get()), "Totals");
    RDSection* groupHeader = definition->getGroupAreaPair(0)->getHeaderArea()->getSection(0);
    const std::string otherName = CString(groupHeader->getName()).ToUtf8();

    // `kept` is the name expected after the put. The rows build on one another: the refused ones
    // and the change of case need "Totals" still stored, so the row that really renames comes
    // last.
    struct Case {
        const char16_t* name;
        HRESULT result;
        const char* kept;
    };
    // The first rows fail on a leading digit, an inner space and an empty name. "Totals_2" shows
    // that a digit and an underscore are accepted further in.
    const Case cases[] = {
        {u"2Totals", SectionNamesInvalidName, "Totals"},
        {u"Tot als", SectionNamesInvalidName, "Totals"},
        {u"", SectionNamesInvalidName, "Totals"},
        // Another section's name, in another case.
        {u"GROUPHEADERSECTION1", SectionNamesInvalidName, "Totals"},
        // A member of the report's own namespace.
        {u"areas", SectionNamesInvalidName, "Totals"},
        // A change of case alone keeps the stored spelling and still counts.
        {u"TOTALS", S_OK, "Totals"},
        {u"Totals_2", S_OK, "Totals_2"},
    };
    // Guards the table: if the group header had another default name, the upper-case row would be
    // trying a free name and not a clash.
    ASSERT_EQ(otherName, "GroupHeaderSection1");
    for (const Case& entry : cases) {
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        // Done for each row, so that a change made by one row is not counted in the next.
        settle();
        // Clears the thread's error object, so a text found below was set by this put.
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(sectionNamesPut(object.get(), entry.name), entry.result);
        EXPECT_EQ(sectionNamesRead(object.get()), entry.kept);
        if (entry.result == S_OK) {
            expectChanged({2000});
            // Stops the test before front() is used on an empty list. The one change must name the
            // section itself as its subject.
            ASSERT_EQ(view.changes.size(), 1u);
            EXPECT_EQ(view.changes.front().subject, section);
        } else {
            GUID guid{};
            EXPECT_EQ(AreasErrorText(&guid), "Invalid Name.");
            EXPECT_EQ(guid, IID_ISection);
            expectUntouched();
        }
    }
    // The lookup ignores case: "totals_2" finds the section stored as "Totals_2". The cast makes
    // both sides the same base pointer type for the comparison.
    EXPECT_EQ(document->findObject(u"totals_2"), static_cast<CSObjectName*>(section));
    EXPECT_EQ(document->findObject(u"Totals"), nullptr) << "the old name left the registry";
}

TEST_F(SectionNamesAutomationTest, NamePutIsRefusedOutsideDesignAndByAnEditSink)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    const std::string before = sectionNamesRead(object.get());
    settle();
    // The name is refused in the instance state as well as the frozen one, unlike the CSS class,
    // which may be put in the instance state.
    section->enterInstanceMode();
    EXPECT_EQ(sectionNamesPut(object.get(), u"Inside"), E_ACCESSDENIED);
    section->freezeInstanceValues();
    EXPECT_EQ(sectionNamesPut(object.get(), u"Printing"), E_ACCESSDENIED);
    // Back to design first, so that the next refusal can come only from the sink and not from the
    // section's state.
    section->leaveInstanceMode();
    expectUntouched();

    // S_FALSE from OnRequestEdit is how a sink vetoes an edit. The put still answers S_OK, so only
    // reading the name back shows that it was dropped.
    SectionEditSink sink(S_FALSE);
    const auto advice = adviseSectionSink(object.get(), IID_IPropertyNotifySink, &sink);
    EXPECT_EQ(sectionNamesPut(object.get(), u"Refused"), S_OK);
    EXPECT_EQ(sink.asked, std::vector<DISPID>{RDSectionProxy::NameMember});
    EXPECT_EQ(sectionNamesRead(object.get()), before);
    expectUntouched();
}

TEST_F(SectionNamesAutomationTest, ConditionFormulaKindsAreNamedByNumberOrName)
{
    initialise(1);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    // Placed directly on the design options, so the reads below are tested without relying on
    // put_ConditionFormula.
    giveSectionFormula(*section, RDSectionOptions::PrintedFormula, u"RecordNumber > 3");

    // The same kind is asked for by a lower-case name, by an index and by a VT_I2 number; all must
    // find the formula stored under PrintedFormula.
    VARIANT byName = AreasName(u"suppress");
    VARIANT shortKind;
    VariantInit(&shortKind);
    shortKind.vt = VT_I2;
    shortKind.iVal = 0;
    EXPECT_EQ(sectionNamesFormula(object.get(), byName), "RecordNumber > 3");
    EXPECT_EQ(sectionNamesFormula(object.get(), AreasIndex(0)), "RecordNumber > 3");
    EXPECT_EQ(sectionNamesFormula(object.get(), shortKind), "RecordNumber > 3");
    EXPECT_EQ(sectionNamesFormula(object.get(), AreasIndex(4)), "") << "an option without a formula reads empty";
    VariantClear(&byName);

    VARIANT date;
    VariantInit(&date);
    date.vt = VT_DATE;
    date.date = 36526.0;
    VARIANT empty;
    VariantInit(&empty);
    VARIANT showArea = AreasName(u"ShowArea");
    VARIANT hidden = AreasName(u"Hidden");
    // Kinds 0 to 8 are the valid numbers, as the next test shows, so 9, 11 and -1 fall outside.
    // "ShowArea" is answered like a bad number, with an error text, while "Hidden" gives
    // E_INVALIDARG without one. A VARIANT that holds neither a number nor a name is a type
    // mismatch.
    const struct {
        const char* what;
        VARIANT kind;
        HRESULT result;
        const char* error;
    } failures[] = {
        {"ShowArea", showArea, SectionNamesInvalidFormulaName, "Invalid formula name."},
        {"kind 9", AreasIndex(9), SectionNamesInvalidFormulaName, "Invalid formula name."},
        {"kind 11", AreasIndex(11), SectionNamesInvalidFormulaName, "Invalid formula name."},
        {"kind -1", AreasIndex(-1), SectionNamesInvalidFormulaName, "Invalid formula name."},
        {"Hidden", hidden, E_INVALIDARG, ""},
        {"a date", date, DISP_E_TYPEMISMATCH, ""},
        {"nothing", empty, DISP_E_TYPEMISMATCH, ""},
    };
    // Once is enough here: no row may change anything, so a single expectUntouched after the loop
    // covers them all.
    settle();
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        SetErrorInfo(0, nullptr);
        // Starts as a non-null pointer that is no string, to prove that a failing get sets its
        // output to null and does not just leave it alone.
        BSTR read = reinterpret_cast<BSTR>(&read);
        EXPECT_EQ(object->get_ConditionFormula(failure.kind, &read), failure.result);
        EXPECT_EQ(read, nullptr);
        GUID guid{};
        EXPECT_EQ(AreasErrorText(&guid), failure.error);
        if (*failure.error) {
            EXPECT_EQ(guid, IID_ISection);
        }
        // Put must judge the kind exactly as get does, so one expected result serves both.
        EXPECT_EQ(sectionNamesPutFormula(object.get(), failure.kind, u"true"), failure.result);
        EXPECT_EQ(AreasErrorText(), failure.error);
    }
    expectUntouched();
    VariantClear(&showArea);
    VariantClear(&hidden);
}

TEST_F(SectionNamesAutomationTest, EachKindReachesTheOptionsThatHoldIt)
{
    initialise(1);
    RDArea* footerArea = definition->getGroupAreaPair(0)->getFooterArea();
    ASSERT_TRUE(footerArea->addSection(footerArea->getOwner()->createSection(false, 1)));
    // sectionAt and positionOf work with report-wide positions, so the list is rebuilt to count
    // the section just added.
    definition->rebuildSectionList();
    RDSection* first = footerArea->getSection(0);
    RDSection* second = footerArea->getSection(1);
    ComPtr<ISection> object = sectionAt(positionOf(first));
    ComPtr<ISection> sibling = sectionAt(positionOf(second));
    // `formulaId` is the key under which the options store the formula, and `formulaName` the name
    // given to the field made for it. `heldByArea` picks the holder: kinds 1, 2, 3 and 6 go to the
    // area's options, the others to the section's own. Kind 2 put through the first section, for
    // example, ends up in the footer area's options.
    const struct {
        LONG kind;
        const char16_t* name;
        int32_t formulaId;
        bool heldByArea;
        const char16_t* formulaName;
    } cases[] = {
        {0, u"Suppress", RDSectionOptions::PrintedFormula, false, u"Section_Visibility"},
        {1, u"PrintAtBottomOfPage", RDSectionOptions::PrintAtBottomFormula, true, u"Print_At_Bottom_Of_Page"},
        {2, u"NewPageAfter", RDSectionOptions::NewPageAfterFormula, true, u"New_Page_After"},
        {3, u"NewPageBefore", RDSectionOptions::NewPageBeforeFormula, true, u"New_Page_Before"},
        {4, u"KeepTogether", RDSectionOptions::KeepTogetherFormula, false, u"Keep_Area_Or_Section_Together"},
        {5, u"SuppressIfBlank", RDSectionOptions::SuppressBlankFormula, false, u"Suppress_Blank_Section"},
        {6, u"ResetPageNumberAfter", RDSectionOptions::ResetPageNumberFormula, true, u"Reset_Page_N_After"},
        {7, u"UnderlaySection", RDSectionOptions::UnderlayFormula, false, u"Underlay_Section"},
        {8, u"BackColor", RDSectionOptions::BackColourFormula, false, u"Section_Back_Color"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        settle();
        VARIANT byName = AreasName(entry.name);
        // Put by number here and read by name below, so each row also proves that both forms mean
        // the same kind.
        ASSERT_EQ(sectionNamesPutFormula(object.get(), AreasIndex(entry.kind), u"PageNumber = 2"), S_OK);
        expectChanged({RDSectionProxy::HintSectionOptions});
        // `holder` is where the formula must arrive and `other` where it must not. Both are
        // references to the live options, so `holder` also shows the second put.
        const RDSectionOptions& holder = entry.heldByArea ? footerArea->getAreaOptions() : first->getDesignOptions();
        const RDSectionOptions& other = entry.heldByArea ? first->getDesignOptions() : footerArea->getAreaOptions();
        const RDFieldDefinitionInterface* formula = holder.getConditionFormula(entry.formulaId);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula->getFormulaText(), CString(u"PageNumber = 2"));
        EXPECT_EQ(formula->getName(), CString(entry.formulaName));
        // The background colour is a number, every flag a boolean.
        const auto* made = dynamic_cast<const RDFormulaFieldDefinition*>(formula);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getFormatValueClass(), entry.kind == 8 ? 2u : 22u);
        EXPECT_EQ(made->getValueType(),
            entry.kind == 8 ? RDFieldDefinition::NumberType : RDFieldDefinition::BooleanType);
        // A put writes to one place only; a formula stored in both would pass the checks above.
        EXPECT_EQ(other.getConditionFormula(entry.formulaId), nullptr);
        // A kind the area holds is the same for every section of the area.
        EXPECT_EQ(sectionNamesFormula(sibling.get(), byName), entry.heldByArea ? "PageNumber = 2" : "");
        // A second put changes the text only.
        ASSERT_EQ(sectionNamesPutFormula(object.get(), byName, u"PageNumber = 5"), S_OK);
        EXPECT_EQ(sectionNamesFormula(object.get(), byName), "PageNumber = 5");
        // Fetched again and not taken from `formula`, since the put might have replaced the field.
        const RDFieldDefinitionInterface* again = holder.getConditionFormula(entry.formulaId);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getName(), CString(entry.formulaName));
        VariantClear(&byName);
    }
}

TEST_F(SectionNamesAutomationTest, InsideTheFormatEventOnlyTheInstanceChanges)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    settle();
    section->enterInstanceMode();
    // Kind 4 belongs to the section itself, so inside the instance state the put is accepted and
    // the same object reads it back.
    ASSERT_EQ(sectionNamesPutFormula(object.get(), AreasIndex(4), u"true"), S_OK);
    EXPECT_EQ(sectionNamesFormula(object.get(), AreasIndex(4)), "true");
    // The area keeps no instance copy: its kinds are refused in the event.
    EXPECT_EQ(sectionNamesPutFormula(object.get(), AreasIndex(2), u"true"), E_ACCESSDENIED);
    BSTR cssClass = SysAllocString(u"highlight");
    ASSERT_EQ(object->put_CssClass(cssClass), S_OK);
    EXPECT_EQ(section->getSectionOptions().cssClass, CString(u"highlight"));
    // Leaving drops the instance values; the design must then show neither the formulas nor the
    // class put while inside.
    section->leaveInstanceMode();
    EXPECT_EQ(section->getDesignOptions().getConditionFormula(RDSectionOptions::KeepTogetherFormula), nullptr);
    EXPECT_EQ(section->getArea()->getAreaOptions().getConditionFormula(RDSectionOptions::NewPageAfterFormula),
        nullptr);
    EXPECT_EQ(section->getDesignOptions().cssClass, CString());
    expectUntouched();

    // After the event, while the report prints, the put is a design change
    // and the instance values do not slip into the design.
    section->enterInstanceMode();
    section->getDesignOptions().keepTogether = 0;
    ASSERT_EQ(section->setSectionOptions(section->getSectionOptions()), Status::Ok);
    // Writes straight into the instance options, past any put, so that the instance holds 1 where
    // the design holds 0. If the formula put below copied the instance options into the design,
    // the check after leaveInstanceMode would find 1.
    const_cast<RDSectionOptions&>(section->getSectionOptions()).keepTogether = 1;
    section->freezeInstanceValues();
    // In the frozen state the two puts part ways: the formula goes to the design and is accepted,
    // while the CSS class is refused.
    ASSERT_EQ(sectionNamesPutFormula(object.get(), AreasIndex(0), u"false"), S_OK);
    EXPECT_EQ(object->put_CssClass(cssClass), E_ACCESSDENIED);
    section->leaveInstanceMode();
    EXPECT_EQ(section->getDesignOptions().keepTogether, 0);
    const RDFieldDefinitionInterface* suppress
        = section->getDesignOptions().getConditionFormula(RDSectionOptions::PrintedFormula);
    ASSERT_NE(suppress, nullptr);
    EXPECT_EQ(suppress->getFormulaText(), CString(u"false"));
    // There was no settle() since the last expectUntouched, so this one change is the formula put
    // made while frozen.
    expectChanged({RDSectionProxy::HintSectionOptions});
    SysFreeString(cssClass);
}

TEST_F(SectionNamesAutomationTest, CssClassPutReplacesTheClassFormula)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDFormulaFieldDefinition* classFormula = nullptr;
    // The id CssClassFormula is used to make the field, but it is stored by position, in
    // CssClassSlot, through setFormulaAt.
    ASSERT_EQ(CreateConditionFormulaField(fields, u"\"odd\"", 22, RDSectionOptions::CssClassFormula, nullptr,
                  classFormula), Status::Ok);
    section->getDesignOptions().setFormulaAt(RDSectionOptions::CssClassSlot, classFormula);
    // Gives back the use that came with making the field, once the options have been given it; the
    // pointer is not used again.
    classFormula->releaseUse();
    settle();

    BSTR name = SysAllocString(u"totals");
    ASSERT_EQ(object->put_CssClass(name), S_OK);
    SysFreeString(name);
    EXPECT_EQ(section->getDesignOptions().cssClass, CString(u"totals"));
    // Storing the text is not enough: the formula has to leave its slot too.
    EXPECT_EQ(section->getDesignOptions().getFormulaAt(RDSectionOptions::CssClassSlot), nullptr);
    BSTR read = nullptr;
    ASSERT_EQ(object->get_CssClass(&read), S_OK);
    EXPECT_EQ(CString(read), CString(u"totals"));
    SysFreeString(read);
    expectChanged({RDSectionProxy::HintSectionOptions});
}

TEST_F(SectionNamesAutomationTest, AnOrphanedSectionAnswersEPointer)
{
    initialise(0);
    // A second detail section, deleted while the host holds its object.
    ComPtr<ISections> sections;
    // Works through the area's own collection, where positions count within the area and not the
    // whole report.
    ASSERT_EQ(area(u"D")->get_Sections(sections.out()), S_OK);
    ComPtr<ISection> object;
    // An empty VARIANT as index adds at the end, so the new section is number 2 of the area, and
    // deleting index 2 removes that one and leaves the original.
    VARIANT last;
    VariantInit(&last);
    ASSERT_EQ(sections->Add(last, object.out()), S_OK);
    ASSERT_EQ(sections->Delete(AreasIndex(2)), S_OK);
    BSTR text = nullptr;
    EXPECT_EQ(object->get_Name(&text), E_POINTER);
    EXPECT_EQ(sectionNamesPut(object.get(), u"Gone"), E_POINTER);
    EXPECT_EQ(object->get_ConditionFormula(AreasIndex(0), &text), E_POINTER);
    // On a live section this kind answers E_INVALIDARG. E_POINTER here shows that the lost section
    // is noticed before the kind is looked at.
    VARIANT hidden = AreasName(u"Hidden");
    EXPECT_EQ(object->get_ConditionFormula(hidden, &text), E_POINTER);
    VariantClear(&hidden);
    EXPECT_EQ(sectionNamesPutFormula(object.get(), AreasIndex(0), u"true"), E_POINTER);
    EXPECT_EQ(object->put_CssClass(nullptr), E_POINTER);
    // None of the failed gets may hand out a string, so there is nothing to free.
    EXPECT_EQ(text, nullptr);
}

} // namespace
