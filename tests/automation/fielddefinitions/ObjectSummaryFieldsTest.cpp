// The summaries of a cross-tab object as a host reaches them through the
// object's collection, and the collection of an object that has none; then
// checked on the cross-tab and on what the report's views heard.
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/fielddefinitions/CMObjectSummaryFieldDefinitions.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IObjectSummaryFieldDefinitions.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/ISummaryFieldDefinition.h"

namespace {

// The base 0x80040000 marks a failure in the interface-specific facility. The sum 30411 + 512 is
// 30923, or 0x78CB, so the whole code is 0x800478CB. That exceeds a signed 32-bit value, hence the
// cast.
constexpr HRESULT objectSummaryInvalidField = static_cast<HRESULT>(0x80040000u | (30411 + 0x200));

// Tests work on the collection through its interface and check the outcome in the count, the
// items, the document's modified flag and the hints the view recorded. Counts are taken relative
// to the one found at the start, so the tests do not depend on a new object being empty.
class ObjectSummaryFieldsTest : public SectionAutomationFixture {
protected:
    void SetUp() override
    {
        initialise(0);
        auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        ASSERT_NE(fields, nullptr);
        // The two types are chosen for how a summary treats them: a number can be summed and a
        // memo cannot.
        for (const auto& [name, type] : {std::pair{u"amount", RDFieldDefinition::NumberType},
                 std::pair{u"notes", RDFieldDefinition::TransientMemoType}}) {
            auto* made = new RDDatabaseFieldDefinition(fields, u"orders", name, type);
            ASSERT_TRUE(fields->addField(made));
            made->addHold();
        }
    }
    // The object's collection as its SummaryFields getter makes it.
    ComPtr<IObjectSummaryFieldDefinitions> summariesOf(IDispatch* object)
    {
        ComPtr<IReportObject> face;
        EXPECT_EQ(object->QueryInterface(IID_IReportObject, reinterpret_cast<void**>(face.out())), S_OK);
        auto* made = new CMObjectSummaryFieldDefinitions(document, face.get());
        // This count passes to the returned pointer through adopt, so it is not released
        // separately.
        made->addRefAndLock();
        return ComPtr<IObjectSummaryFieldDefinitions>::adopt(made->getObjectSummaryFieldDefinitions());
    }
    static LONG countOf(IObjectSummaryFieldDefinitions* summaries)
    {
        // No collection can have this count, so a getter that wrote nothing shows up in the
        // comparisons.
        LONG count = -1;
        EXPECT_EQ(summaries->get_Count(&count), S_OK);
        return count;
    }
    static HRESULT addNamed(IObjectSummaryFieldDefinitions* summaries, const char16_t* name)
    {
        VARIANT field;
        VariantInit(&field);
        field.vt = VT_BSTR;
        field.bstrVal = SysAllocString(name);
        // The result is kept so that the string can be released before returning, whether or not
        // Add succeeded.
        const HRESULT result = summaries->Add(field);
        VariantClear(&field);
        return result;
    }
};

TEST_F(ObjectSummaryFieldsTest, ACrossTabSumsANumberAndRefusesAMemo)
{
    // Cross-tabs sit in the report's header, not in the details.
    ComPtr<ISection> section = sectionAt(positionOf(definition->getReportAreaPair()->getHeaderArea()->getSection(0)));
    ComPtr<IDispatch> object;
    ASSERT_EQ(section->AddCrossTabObject(0, 0, object.out()), S_OK);
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(GetModelObject(object.get()));
    ASSERT_NE(crossTab, nullptr);
    ComPtr<IObjectSummaryFieldDefinitions> summaries = summariesOf(object.get());
    const LONG before = countOf(summaries.get());
    // Drops what creating the cross-tab caused, so the hints and the modified flag below belong to
    // Add alone.
    settle();

    ASSERT_EQ(addNamed(summaries.get(), u"{orders.amount}"), S_OK);
    EXPECT_EQ(countOf(summaries.get()), before + 1);
    const auto heard = view.hints();
    ASSERT_FALSE(heard.empty());
    // After Add the collection's hint is the last one heard, whereas after Delete, further down,
    // it is the first. The checks at back and front hold that order.
    EXPECT_EQ(heard.back(), CMObjectSummaryFieldDefinitions::HintObjectContentsChanged);
    EXPECT_TRUE(document->IsModified());
    ComPtr<ISummaryFieldDefinition> added;
    ASSERT_EQ(summaries->get_Item(before + 1, added.out()), S_OK);
    // Starts at a type other than the expected one, so the sum must have been written by the
    // getter.
    LMSummaryType type = lmSTCount;
    ASSERT_EQ(added->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, lmSTSum);
    VARIANT_BOOL forCrossTab = VARIANT_FALSE;
    ASSERT_EQ(added->get_ForCrossTab(&forCrossTab), S_OK);
    EXPECT_EQ(forCrossTab, VARIANT_TRUE);
    ComPtr<IArea> none;
    ASSERT_EQ(added->get_HeaderArea(none.out()), S_OK);
    EXPECT_FALSE(none) << "a cross-tab summary has no area pair";

    // Two different refusals: the memo is a field that exists but cannot be used here, and gets
    // its own code, while a name that matches no field is a plain bad argument. Neither may leave
    // an item behind.
    EXPECT_EQ(addNamed(summaries.get(), u"{orders.notes}"), objectSummaryInvalidField);
    EXPECT_EQ(addNamed(summaries.get(), u"{orders.nothing}"), E_INVALIDARG);
    EXPECT_EQ(countOf(summaries.get()), before + 1);

    // Valid indexes run from 1 to before + 1, so these are the nearest values outside at either
    // end. With before at 0 they are 0 and 2.
    for (const LONG outside : {LONG(0), LONG(before + 2)})
        EXPECT_EQ(summaries->Delete(outside), DISP_E_BADINDEX);
    settle();
    ASSERT_EQ(summaries->Delete(before + 1), S_OK);
    EXPECT_EQ(countOf(summaries.get()), before);
    // The views hear of it first; what the cross-tab tells of its own
    // change follows.
    ASSERT_FALSE(view.hints().empty());
    EXPECT_EQ(view.hints().front(), CMObjectSummaryFieldDefinitions::HintObjectContentsChanged);
    EXPECT_TRUE(document->IsModified());

    ComPtr<IReportObject> parent;
    ASSERT_EQ(summaries->get_Parent(parent.out()), S_OK);
    ComPtr<IReportObject> face;
    ASSERT_EQ(object->QueryInterface(IID_IReportObject, reinterpret_cast<void**>(face.out())), S_OK);
    // Compares the pointers themselves: the parent must be the very interface the object gives
    // out, not merely an equal one.
    EXPECT_EQ(parent.get(), face.get());
}

// Unlike the cross-tab, which refuses the memo, a chart over records accepts it and counts it,
// because counting needs no arithmetic on the value.
TEST_F(ObjectSummaryFieldsTest, AChartOverRecordsMakesItsOwnSummaries)
{
    ComPtr<ISection> section = sectionAt(positionOf(definition->getReportAreaPair()->getHeaderArea()->getSection(0)));
    VARIANT noCrossTab;
    VariantInit(&noCrossTab);
    noCrossTab.vt = VT_ERROR;
    noCrossTab.scode = DISP_E_PARAMNOTFOUND;
    ComPtr<IDispatch> object;
    ASSERT_EQ(section->AddGraphObject(lmDetailGraph, 0, 0, noCrossTab, object.out()), S_OK);
    ComPtr<IObjectSummaryFieldDefinitions> summaries = summariesOf(object.get());
    const LONG before = countOf(summaries.get());
    settle();
    // A number is summed, a memo counted.
    for (const auto& [name, operation] : {std::pair{u"{orders.amount}", lmSTSum}, std::pair{u"{orders.notes}", lmSTCount}}) {
        ASSERT_EQ(addNamed(summaries.get(), name), S_OK);
        ComPtr<ISummaryFieldDefinition> added;
        // The newest summary is last and indexes start at 1, so the current count is its index.
        ASSERT_EQ(summaries->get_Item(countOf(summaries.get()), added.out()), S_OK);
        LMSummaryType type = lmSTDMode;
        ASSERT_EQ(added->get_SummaryType(&type), S_OK);
        EXPECT_EQ(type, operation);
    }
    EXPECT_EQ(countOf(summaries.get()), before + 2);
    ASSERT_FALSE(view.hints().empty());
    EXPECT_EQ(view.hints().back(), CMObjectSummaryFieldDefinitions::HintObjectContentsChanged);
    // Removes the sum and keeps the count, which moves down one place. With before at 0, item 1
    // goes and the former item 2 is then read as item 1, so its type shows that the right one was
    // deleted.
    ASSERT_EQ(summaries->Delete(before + 1), S_OK);
    EXPECT_EQ(countOf(summaries.get()), before + 1);
    ComPtr<ISummaryFieldDefinition> kept;
    ASSERT_EQ(summaries->get_Item(before + 1, kept.out()), S_OK);
    LMSummaryType type = lmSTDMode;
    ASSERT_EQ(kept->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, lmSTCount);
}

// A text object still gets a collection, and asking for its count succeeds with 0. The other calls
// answer E_NOTIMPL, not a bad index or argument, and must neither notify the views nor mark the
// document as modified.
TEST_F(ObjectSummaryFieldsTest, AnObjectWithoutSummariesCountsNoneAndDoesNothingElse)
{
    ComPtr<ISection> section = sectionAt(positionOf(detailSection()));
    ComPtr<IDispatch> object;
    BSTR text = SysAllocString(u"plain");
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    ASSERT_EQ(section->AddTextObject(text, 0, 0, missing, object.out()), S_OK);
    SysFreeString(text);
    ComPtr<IObjectSummaryFieldDefinitions> summaries = summariesOf(object.get());
    // Adding the text object is itself a change, so it has to be settled before the checks that
    // nothing changed.
    settle();
    EXPECT_EQ(countOf(summaries.get()), 0);
    ComPtr<ISummaryFieldDefinition> item;
    EXPECT_EQ(summaries->get_Item(1, item.out()), E_NOTIMPL);
    EXPECT_EQ(addNamed(summaries.get(), u"{orders.amount}"), E_NOTIMPL);
    EXPECT_EQ(summaries->Delete(1), E_NOTIMPL);
    EXPECT_TRUE(view.changes.empty());
    EXPECT_FALSE(document->IsModified());
}

} // namespace
