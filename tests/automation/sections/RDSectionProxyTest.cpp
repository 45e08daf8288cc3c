// A section's automation object as a host drives it: its properties read
// and written through ISection, checked on the section, its history, its
// views and its document.
#include "automation/sections/RDSectionProxy.h"

#include "automation/areas/AreasAutomation.h"
#include "objects/drawing/RDBoxObject.h"
#include "platform/com/ICategorizeProperties.h"
#include "platform/com/IEnumVARIANT.h"
#include "platform/user/SystemColors.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IReportObjects.h"

namespace {

class RDSectionProxyTest : public SectionAutomationFixture {};

// The flags of ISection: the get and put, the option field behind them,
// its condition formula and whether the property is the field's negation.
struct SectionProxyFlagCase {
    const char* name;
    HRESULT (ISection::*get)(VARIANT_BOOL*);
    HRESULT (ISection::*put)(VARIANT_BOOL);
    int16_t RDSectionOptionsInstance::* field;
    int32_t formulaId;
    bool negated;
};

const SectionProxyFlagCase kSectionProxyFlags[] = {
    {"Suppress", &ISection::get_Suppress, &ISection::put_Suppress, &RDSectionOptionsInstance::visible,
        RDSectionOptions::PrintedFormula, true},
    {"KeepTogether", &ISection::get_KeepTogether, &ISection::put_KeepTogether,
        &RDSectionOptionsInstance::keepTogether, RDSectionOptions::KeepTogetherFormula, false},
    {"NewPageBefore", &ISection::get_NewPageBefore, &ISection::put_NewPageBefore,
        &RDSectionOptionsInstance::newPageBefore, RDSectionOptions::NewPageBeforeFormula, false},
    {"NewPageAfter", &ISection::get_NewPageAfter, &ISection::put_NewPageAfter,
        &RDSectionOptionsInstance::newPageAfter, RDSectionOptions::NewPageAfterFormula, false},
    {"ResetPageNumberAfter", &ISection::get_ResetPageNumberAfter, &ISection::put_ResetPageNumberAfter,
        &RDSectionOptionsInstance::resetPageNumberAfter, RDSectionOptions::ResetPageNumberFormula, false},
    {"PrintAtBottomOfPage", &ISection::get_PrintAtBottomOfPage, &ISection::put_PrintAtBottomOfPage,
        &RDSectionOptionsInstance::printAtBottomOfPage, RDSectionOptions::PrintAtBottomFormula, false},
    {"UnderlaySection", &ISection::get_UnderlaySection, &ISection::put_UnderlaySection,
        &RDSectionOptionsInstance::underlaySection, RDSectionOptions::UnderlayFormula, false},
    {"SuppressIfBlank", &ISection::get_SuppressIfBlank, &ISection::put_SuppressIfBlank,
        &RDSectionOptionsInstance::suppressBlankSection, RDSectionOptions::SuppressBlankFormula, false},
};

TEST_F(RDSectionProxyTest, EachFlagStoresItsFieldDropsItsFormulaAndReadsBack)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    for (const SectionProxyFlagCase& flag : kSectionProxyFlags) {
        SCOPED_TRACE(flag.name);
        // The property off, with a condition formula on it.
        section->getDesignOptions().*flag.field = flag.negated ? 1 : 0;
        giveSectionFormula(*section, flag.formulaId);
        settle();

        ASSERT_EQ((object.get()->*flag.put)(VARIANT_TRUE), S_OK);
        EXPECT_EQ(section->getDesignOptions().*flag.field, flag.negated ? 0 : 1);
        EXPECT_EQ(section->getDesignOptions().getConditionFormula(flag.formulaId), nullptr)
            << "a fixed value replaces the formula";
        VARIANT_BOOL value = VARIANT_FALSE;
        ASSERT_EQ((object.get()->*flag.get)(&value), S_OK);
        EXPECT_EQ(value, VARIANT_TRUE);
        expectChanged({RDSectionProxy::HintSectionOptions});
        ASSERT_EQ(view.changes.size(), 1u);
        EXPECT_EQ(view.changes.front().subject, section);

        // The same value again, with no formula left, changes nothing.
        settle();
        EXPECT_EQ((object.get()->*flag.put)(-5), S_OK) << "any non-zero value is true";
        expectUntouched();

        ASSERT_EQ((object.get()->*flag.put)(VARIANT_FALSE), S_OK);
        EXPECT_EQ(section->getDesignOptions().*flag.field, flag.negated ? 1 : 0);
        ASSERT_EQ((object.get()->*flag.get)(&value), S_OK);
        EXPECT_EQ(value, VARIANT_FALSE);
    }
}

TEST_F(RDSectionProxyTest, SuppressTrueStoresVisibleZeroAndTheSameValueWithAFormulaStillDropsIt)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    section->getDesignOptions().visible = 0;
    giveSectionFormula(*section, RDSectionOptions::PrintedFormula);
    settle();
    // Already suppressed, but a formula overrides it: the put takes it away.
    ASSERT_EQ(object->put_Suppress(VARIANT_TRUE), S_OK);
    EXPECT_EQ(section->getDesignOptions().visible, 0);
    EXPECT_EQ(section->getDesignOptions().getConditionFormula(RDSectionOptions::PrintedFormula), nullptr);
    expectChanged({RDSectionProxy::HintSectionOptions});
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(object->get_Suppress(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
}

TEST_F(RDSectionProxyTest, HeightBelowTheMinimumStoresTheMinimumAndEveryPutEmptiesTheHistory)
{
    initialise(0);
    RDSection* section = detailSection();
    ASSERT_NE(section->addGuideline(700), nullptr);
    const int32_t minimum = section->getMinimumHeight(true);
    ASSERT_GE(minimum, 700);
    ComPtr<ISection> object = sectionAt(positionOf(section));
    LONG read = 0;
    ASSERT_EQ(object->get_MinimumHeight(&read), S_OK);
    EXPECT_EQ(read, minimum);

    struct HeightCase {
        LONG put;
        int32_t stored;
        bool heard;
    };
    const HeightCase cases[] = {
        {minimum - 300, minimum, true},
        {0, minimum, false},
        {minimum, minimum, false},
        {minimum + 5000, minimum + 5000, true},
        {minimum + 5000, minimum + 5000, false},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.put);
        settle();
        ASSERT_EQ(object->put_Height(c.put), S_OK);
        EXPECT_EQ(section->getDesignHeight(), c.stored);
        ASSERT_EQ(object->get_Height(&read), S_OK);
        EXPECT_EQ(read, c.stored);
        EXPECT_FALSE(hasUndo()) << "even an unchanged height empties the history";
        EXPECT_EQ(view.hints(), c.heard ? std::vector<int32_t>{RDReportDefinition::SectionHeightHint}
                                        : std::vector<int32_t>{});
        EXPECT_EQ(document->IsModified(), c.heard);
    }
}

TEST_F(RDSectionProxyTest, BackColorStoresTheTranslatedColourAndRefusesWhatCannotBeTranslated)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    struct ColourCase {
        uint32_t put;
        HRESULT result;
        uint32_t stored;
    };
    const ColourCase cases[] = {
        {0x80000000u | COLOR_WINDOW, S_OK, GetSysColor(COLOR_WINDOW)},
        {0x80000000u | COLOR_HIGHLIGHT, S_OK, GetSysColor(COLOR_HIGHLIGHT)},
        {0x00123456u, S_OK, 0x00123456u},
        {0x0100000Au, S_OK, 0x0000000Au},
        {RDSectionOptionsInstance::NoColour, S_OK, RDSectionOptionsInstance::NoColour},
        {0x80000000u | 0x40u, E_INVALIDARG, RDSectionOptionsInstance::NoColour},
        {0x7F000000u, E_INVALIDARG, RDSectionOptionsInstance::NoColour},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.put);
        section->getDesignOptions().backColour = RDSectionOptionsInstance::NoColour;
        settle();
        EXPECT_EQ(object->put_BackColor(static_cast<LONG>(c.put)), c.result);
        EXPECT_EQ(section->getDesignOptions().backColour, c.stored);
        LONG read = 0;
        ASSERT_EQ(object->get_BackColor(&read), S_OK);
        EXPECT_EQ(static_cast<uint32_t>(read), c.stored);
        if (c.result != S_OK || c.stored == RDSectionOptionsInstance::NoColour)
            expectUntouched();
    }
    // The colour it has, under a colour formula: the formula goes.
    section->getDesignOptions().backColour = 0x00123456u;
    giveSectionFormula(*section, RDSectionOptions::BackColourFormula, u"crRed");
    settle();
    ASSERT_EQ(object->put_BackColor(0x00123456), S_OK);
    EXPECT_EQ(section->getDesignOptions().getConditionFormula(RDSectionOptions::BackColourFormula), nullptr);
    expectChanged({RDSectionProxy::HintSectionOptions});
}

TEST_F(RDSectionProxyTest, NumberCountsFromZeroInTheReportsListOfSections)
{
    initialise(2);
    LONG count = 0;
    ASSERT_EQ(reportSections()->get_Count(&count), S_OK);
    ASSERT_EQ(count, definition->getSections().getSize());
    for (LONG position = 1; position <= count; ++position) {
        SHORT number = -7;
        ASSERT_EQ(sectionAt(position)->get_Number(&number), S_OK);
        EXPECT_EQ(number, position - 1);
    }
}

TEST_F(RDSectionProxyTest, ParentWidthCssClassAndReportObjectsReadTheSection)
{
    initialise(1);
    RDSection* section = definition->getGroupAreaPair(0)->getHeaderArea()->getSection(0);
    section->getDesignOptions().cssClass = u"groupBand";
    ComPtr<ISection> object = sectionAt(positionOf(section));
    ComPtr<IArea> parent;
    ASSERT_EQ(object->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(AreaOfInterface(parent.get()), section->getArea());
    LONG width = 0;
    ASSERT_EQ(object->get_Width(&width), S_OK);
    EXPECT_EQ(width, section->getWidth());
    BSTR css = nullptr;
    ASSERT_EQ(object->get_CssClass(&css), S_OK);
    EXPECT_EQ(CString(css), CString(u"groupBand"));
    SysFreeString(css);

    // A box, whose kind has no automation object of its own, is listed
    // with the plain one.
    auto* box = new RDBoxObject(section, 0, 0, section, 1000, 200, 0, 20, 0, false, 0xFFFFFF, false, false);
    section->addObject(box);
    ASSERT_EQ(section->getObjectCount(), 1);
    ComPtr<IReportObjects> first;
    ComPtr<IReportObjects> second;
    ASSERT_EQ(object->get_ReportObjects(first.out()), S_OK);
    ASSERT_EQ(object->get_ReportObjects(second.out()), S_OK);
    EXPECT_NE(first.get(), second.get()) << "made per request";
    LONG count = -1;
    ASSERT_EQ(first->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    IDispatch* item = nullptr;
    ASSERT_EQ(first->get_Item(AreasIndex(1), &item), S_OK);
    EXPECT_EQ(GetModelObject(item), box);
    item->Release();
    item = reinterpret_cast<IDispatch*>(first.get());
    EXPECT_EQ(first->get_Item(AreasIndex(2), &item), DISP_E_BADINDEX);
    EXPECT_EQ(item, nullptr);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(first->get__NewEnum(unknown.out()), S_OK);
    ComPtr<IEnumVARIANT> items;
    ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.out())), S_OK);
    VARIANT listed;
    VariantInit(&listed);
    ULONG fetched = 7;
    ASSERT_EQ(items->Next(1, &listed, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    VariantClear(&listed);
    EXPECT_EQ(items->Next(1, &listed, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    ComPtr<ISection> back;
    ASSERT_EQ(first->get_Parent(back.out()), S_OK);
    EXPECT_EQ(back.get(), object.get());
}

TEST_F(RDSectionProxyTest, WhileTheReportPrintsPutsAreRefusedAndAGoneSectionAnswersEPointer)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    const int32_t height = section->getDesignHeight();
    document->beginPrinting();
    EXPECT_EQ(section->getState(), RDSection::FrozenState);
    EXPECT_EQ(object->put_Height(height + 1000), E_ACCESSDENIED);
    EXPECT_EQ(object->put_KeepTogether(VARIANT_FALSE), E_ACCESSDENIED);
    EXPECT_EQ(object->put_BackColor(0x112233), E_ACCESSDENIED);
    LONG read = 0;
    EXPECT_EQ(object->get_Height(&read), S_OK) << "gets never look at the state";
    EXPECT_EQ(section->getDesignHeight(), height);
    document->endPrinting();
    EXPECT_EQ(section->getState(), RDSection::DesignState);
    EXPECT_EQ(object->put_Height(height + 1000), S_OK);
    EXPECT_EQ(section->getDesignHeight(), height + 1000);

    // A second detail section, deleted while the host holds its object.
    ComPtr<IArea> detail = area(u"D");
    ComPtr<ISections> sections;
    ASSERT_EQ(detail->get_Sections(sections.out()), S_OK);
    ComPtr<ISection> added;
    VARIANT last;
    VariantInit(&last);
    ASSERT_EQ(sections->Add(last, added.out()), S_OK);
    ASSERT_EQ(sections->Delete(AreasIndex(2)), S_OK);
    EXPECT_EQ(added->get_Height(&read), E_POINTER);
    EXPECT_EQ(added->put_Height(500), E_POINTER);
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_EQ(added->get_Suppress(&flag), E_POINTER);
    EXPECT_EQ(added->put_Suppress(VARIANT_TRUE), E_POINTER);
}

TEST_F(RDSectionProxyTest, AnEditRequestThatASinkRefusesChangesNothing)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    SectionEditSink granting(S_OK);
    SectionEditSink refusing(S_FALSE);
    const auto grantingAdvice = adviseSectionSink(object.get(), IID_IPropertyNotifySink, &granting);
    const auto refusingAdvice = adviseSectionSink(object.get(), IID_IPropertyNotifySink, &refusing);
    const int16_t keepTogether = section->getDesignOptions().keepTogether;
    const int32_t height = section->getDesignHeight();
    settle();
    EXPECT_EQ(object->put_KeepTogether(keepTogether ? VARIANT_FALSE : VARIANT_TRUE), S_OK);
    EXPECT_EQ(object->put_Height(height + 720), S_OK);
    EXPECT_EQ(object->put_BackColor(0x00FF00), S_OK);
    EXPECT_EQ(section->getDesignOptions().keepTogether, keepTogether);
    EXPECT_EQ(section->getDesignHeight(), height);
    EXPECT_EQ(section->getDesignOptions().backColour, RDSectionOptionsInstance::NoColour);
    expectUntouched();
    EXPECT_EQ(granting.asked, (std::vector<DISPID>{0x74, 0x69, 0x70}));
    EXPECT_EQ(refusing.asked, granting.asked) << "asked in connection order";
}

TEST_F(RDSectionProxyTest, PropertiesFallIntoTheirBrowserCategories)
{
    initialise(0);
    ComPtr<ISection> object = sectionAt(1);
    ComPtr<ICategorizeProperties> categories;
    ASSERT_EQ(object->QueryInterface(IID_ICategorizeProperties, reinterpret_cast<void**>(categories.out())), S_OK);
    const std::pair<DISPID, PROPCAT> cases[] = {
        {0x69, PROPCAT_Position}, {0x70, PROPCAT_Appearance}, {0x72, PROPCAT_Behavior}, {0x74, PROPCAT_Behavior},
        {0xC1, PROPCAT_Behavior}, {0xC6, PROPCAT_Behavior}, {0x225, PROPCAT_Behavior}, {0xC0, PROPCAT_Misc},
        {0xC7, PROPCAT_Misc}, {0x68, PROPCAT_Misc}, {0x64, PROPCAT_Misc}, {-1, PROPCAT_Misc},
    };
    for (const auto& [member, expected] : cases) {
        PROPCAT category = 0;
        EXPECT_EQ(categories->MapPropertyToCategory(member, &category), S_OK);
        EXPECT_EQ(category, expected) << member;
    }
    // Whatever the name held is not the object's to free.
    BSTR name = const_cast<BSTR>(u"kept");
    EXPECT_EQ(categories->GetCategoryName(PROPCAT_Behavior, 0, &name), S_OK);
    EXPECT_EQ(name, nullptr);
    ComPtr<ISupportErrorInfo> errors;
    ASSERT_EQ(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(errors.out())), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ISection), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ISections), S_FALSE);
}

TEST_F(RDSectionProxyTest, AScriptingHostReachesTheSectionByNameThroughIDispatch)
{
    initialise(0);
    RDSection* section = detailSection();
    // The collection's default member with a text, then Height by name.
    ComPtr<ISections> sections = reportSections();
    VARIANT name = AreasName(u"Da");
    DISPPARAMS byName{&name, nullptr, 1, 0};
    VARIANT found;
    VariantInit(&found);
    ASSERT_EQ(sections->Invoke(DISPID_VALUE, GUID_NULL, 0, DISPATCH_PROPERTYGET, &byName, &found, nullptr, nullptr),
        S_OK);
    VariantClear(&name);
    ASSERT_EQ(found.vt, VT_DISPATCH);
    IDispatch* object = found.pdispVal;
    LPOLESTR member = const_cast<LPOLESTR>(u"Height");
    DISPID id = 0;
    ASSERT_EQ(object->GetIDsOfNames(GUID_NULL, &member, 1, 0, &id), S_OK);
    EXPECT_EQ(id, RDSectionProxy::HeightMember);
    VARIANT height;
    VariantInit(&height);
    height.vt = VT_I4;
    height.lVal = section->getDesignHeight() + 360;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&height, &named, 1, 1};
    ASSERT_EQ(object->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT read;
    VariantInit(&read);
    ASSERT_EQ(object->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, &read, nullptr, nullptr), S_OK);
    EXPECT_EQ(read.vt, VT_I4);
    EXPECT_EQ(read.lVal, height.lVal);
    EXPECT_EQ(section->getDesignHeight(), height.lVal);
    VariantClear(&found);
}

TEST_F(RDSectionProxyTest, PrintingFreezesTheSectionsOfTheSubreportsTooAndItsEndClearsTheirInstances)
{
    initialise(0);
    auto* subreport = new RDReportDocument(document, 0);
    ASSERT_TRUE(subreport->OnNewDocument());
    RDReportDefinition* inner = subreport->getReportDefinition();
    ASSERT_NE(inner, nullptr);
    ASSERT_GT(inner->getSections().getSize(), 0);
    RDSection* innerSection = inner->getSections().section(0);
    RDSection* outerSection = detailSection();
    document->beginPrinting();
    EXPECT_EQ(outerSection->getState(), RDSection::FrozenState);
    EXPECT_EQ(innerSection->getState(), RDSection::FrozenState);
    // An instance value left from a Format event of the job.
    innerSection->enterInstanceMode();
    innerSection->setHeight(innerSection->getDesignHeight() + 100);
    innerSection->freezeInstanceValues();
    ASSERT_NE(innerSection->getHeight(), innerSection->getDesignHeight());
    document->endPrinting();
    EXPECT_EQ(outerSection->getState(), RDSection::DesignState);
    EXPECT_EQ(innerSection->getState(), RDSection::DesignState);
    EXPECT_EQ(innerSection->getHeight(), innerSection->getDesignHeight()) << "the instance values went";
}

} // namespace
