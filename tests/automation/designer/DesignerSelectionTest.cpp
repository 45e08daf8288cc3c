// Selections of report objects as the designer report interface receives
// them: the object-list argument turned into model objects, and the class a
// selection falls in by the kinds of its objects and the value types of
// its fields. The objects are made as a host makes them, through the
// section's automation object, in the orders-by-country sample.
#include "tests/automation/designer/DesignerReportFixture.h"

#include "automation/designer/ReportObjectListFromVariant.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "report/document/RDSelectionClass.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISubreportObject.h"
#include "typelib/Lumora/LMSpecialVarType.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Shared ground for the tests below. Most helper methods make one object through the section held
// in details, the cross-tab one through the section RH, and they return a plain pointer that the
// fixture keeps alive until TearDown, so a test can pass it around without counting references.
class DesignerSelectionTest : public DesignerReportFixture {
protected:
    void SetUp() override
    {
        DesignerReportFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so control comes
        // back here. Without this check the next lines would look up a section in a report that
        // may not have opened.
        if (HasFatalFailure())
            return;
        details = sectionObject(u"D");
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // the helpers can use details without testing it for null.
        ASSERT_NE(details.get(), nullptr);
    }
    // The objects go before the report that holds them.
    void TearDown() override
    {
        // Done here and not left to the members' destructors, because those run after TearDown,
        // when the base class has already finished with the report.
        m_made.clear();
        details = ComPtr<ISection>();
        DesignerReportFixture::TearDown();
    }

    // Takes over the reference that the creating call returned, without adding one, and hands the
    // same pointer back as a borrowed one. Callers must not release it. A null pointer is recorded
    // as a failure that does not stop the test, and is then returned as null.
    IDispatch* keep(IDispatch* made)
    {
        EXPECT_NE(made, nullptr);
        m_made.push_back(ComPtr<IDispatch>::adopt(made));
        return made;
    }
    IDispatch* field(const char16_t* name)
    {
        VARIANT argument;
        VariantInit(&argument);
        argument.vt = VT_BSTR;
        // The string belongs to the argument from here on: VariantClear frees it after the call,
        // so it must not be freed separately.
        argument.bstrVal = SysAllocString(name);
        IDispatch* made = nullptr;
        EXPECT_EQ(details->AddFieldObject(argument, 0, 0, &made), S_OK) << CString(name).ToUtf8();
        (void)VariantClear(&argument);
        return keep(made);
    }
    // A field object of the special field of `kind`, its definition passed
    // as its automation object.
    IDispatch* specialField(uint32_t kind)
    {
        auto* fields = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
        RDSpecialVarFieldDefinition* special = nullptr;
        EXPECT_NE(fields, nullptr);
        // The lookup counts as successful when it returns 0. If the manager is not of the expected
        // type, 1u stands in for its result, so the test reports a failure here instead of calling
        // through a null pointer.
        EXPECT_EQ(fields ? fields->getSpecialField(kind, special) : 1u, 0u);
        VARIANT argument;
        VariantInit(&argument);
        argument.vt = VT_DISPATCH;
        // Asked for with TRUE so that the argument owns a reference. VariantClear releases one for
        // VT_DISPATCH, and without a counted one it would take away a reference held by someone
        // else.
        argument.pdispVal = special ? special->getProxyDispatch(TRUE) : nullptr;
        IDispatch* made = nullptr;
        EXPECT_EQ(details->AddFieldObject(argument, 0, 0, &made), S_OK) << "special kind " << kind;
        (void)VariantClear(&argument);
        return keep(made);
    }
    IDispatch* text()
    {
        BSTR words = SysAllocString(u"Note");
        VARIANT missing;
        VariantInit(&missing);
        IDispatch* made = nullptr;
        EXPECT_EQ(details->AddTextObject(words, 0, 0, missing, &made), S_OK);
        SysFreeString(words);
        return keep(made);
    }
    IDispatch* drawing(bool box)
    {
        VARIANT missing;
        VariantInit(&missing);
        // VT_ERROR with DISP_E_PARAMNOTFOUND is how COM Automation marks an optional argument that
        // the caller left out.
        missing.vt = VT_ERROR;
        missing.scode = DISP_E_PARAMNOTFOUND;
        IDispatch* made = nullptr;
        if (box)
            EXPECT_EQ(details->AddBoxObject(100, 20, 900, 180, missing, &made), S_OK);
        else
            EXPECT_EQ(details->AddLineObject(100, 20, 900, 20, missing, &made), S_OK);
        return keep(made);
    }
    IDispatch* subreport()
    {
        BSTR name = SysAllocString(u"Extra");
        ISubreportObject* made = nullptr;
        EXPECT_EQ(details->AddSubreportObject(name, 0, 0, &made), S_OK);
        SysFreeString(name);
        IDispatch* dispatch = nullptr;
        if (made) {
            // This call gives back a different interface pointer, so QueryInterface adds a second
            // reference. The first is released just below and the second goes to keep; dropping
            // either step would leak the object or release it once too often. If creation failed,
            // dispatch stays null and keep reports it.
            EXPECT_EQ(made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
            made->Release();
        }
        return keep(dispatch);
    }
    IDispatch* crossTab()
    {
        IDispatch* made = nullptr;
        // Made in the section RH, not in details. The section's pointer is a temporary that lasts
        // until the end of this statement; the new object is held by keep afterwards.
        EXPECT_EQ(sectionObject(u"RH")->AddCrossTabObject(0, 0, &made), S_OK);
        return keep(made);
    }

    // Converts against the opened report, so objects that belong to another definition are
    // refused. Tests that need a different owner call ReportObjectListFromVariant directly.
    HRESULT convert(const VARIANT& argument, RDReportObjectList& list)
    {
        return ReportObjectListFromVariant(argument, definition(), list);
    }
    // Runs the whole path a host's selection takes: pointers to an array, array to model objects,
    // model objects to a class. A failed conversion is reported but does not stop the
    // classification of whatever was gathered.
    int16_t classify(const std::vector<IDispatch*>& objects)
    {
        ObjectListArgument argument(objects);
        RDReportObjectList list;
        EXPECT_EQ(convert(argument.get(), list), S_OK);
        return document->classifySelection(list);
    }
    static int32_t internalType(IDispatch* object)
    {
        RDReportObject* model = modelOf(object);
        const RDFieldDefinitionInterface* definition = model ? model->getFieldDefinition() : nullptr;
        // Objects without a field definition give -1, which is outside the range of types the
        // assertions below accept, so a wrong object cannot pass as a field of type 0.
        return definition ? definition->getValueType() : -1;
    }

    ComPtr<ISection> details;

private:
    std::vector<ComPtr<IDispatch>> m_made;
};

TEST_F(DesignerSelectionTest, TheListHoldsTheModelObjectsInTheArraysOrderFromAnyLowerBound)
{
    IDispatch* first = text();
    IDispatch* second = field(u"{customers.company}");
    IDispatch* third = drawing(true);
    // With lower bound 1 the array's indexes run from 1 to 3 while the list's run from 0 to 2. A
    // conversion that counted from 0 would miss the third object or fail on the first.
    ObjectListArgument argument({first, second, third}, 1);
    RDReportObjectList list;
    ASSERT_EQ(convert(argument.get(), list), S_OK);
    ASSERT_EQ(list.getSize(), 3);
    EXPECT_EQ(list.object(0), modelOf(first));
    EXPECT_EQ(list.object(1), modelOf(second));
    EXPECT_EQ(list.object(2), modelOf(third));
    EXPECT_TRUE(list.object(1)->isFieldObject());
}

TEST_F(DesignerSelectionTest, BoundsOneToZeroGiveAnEmptyList)
{
    // The upper bound is the lower bound plus the count minus 1, here 1 + 0 - 1 = 0. An upper
    // bound below the lower one is thus a valid empty array, not an error.
    ObjectListArgument argument({}, 1);
    LONG lower = 0;
    LONG upper = 0;
    ASSERT_EQ(SafeArrayGetLBound(argument.get().parray, 1, &lower), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(argument.get().parray, 1, &upper), S_OK);
    ASSERT_EQ(lower, 1);
    ASSERT_EQ(upper, 0);
    RDReportObjectList list;
    EXPECT_EQ(convert(argument.get(), list), S_OK);
    EXPECT_EQ(list.getSize(), 0);
    EXPECT_EQ(document->classifySelection(list), SelectionOther);
}

TEST_F(DesignerSelectionTest, AnythingButAnArrayOfDispatchPointersIsATypeMismatch)
{
    IDispatch* object = text();
    ObjectListArgument argument({object});

    VARIANT byReference;
    VariantInit(&byReference);
    byReference.vt = VT_BYREF | VT_ARRAY | VT_DISPATCH;
    byReference.pparray = &argument.get().parray;
    // 0x4000 for VT_BYREF, 0x2000 for VT_ARRAY and 9 for VT_DISPATCH add up to 0x6009. The variant
    // borrows the array of argument, so it is not cleared.
    ASSERT_EQ(byReference.vt, 0x6009);

    VARIANT single;
    VariantInit(&single);
    single.vt = VT_DISPATCH;
    // Borrowed without a reference of its own, which is why this variant is not cleared at the
    // end.
    single.pdispVal = object;

    VARIANT variants;
    VariantInit(&variants);
    variants.vt = VT_ARRAY | VT_VARIANT;
    variants.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);

    // An array of integers that calls itself one of IDispatch.
    VARIANT mislabelled;
    VariantInit(&mislabelled);
    mislabelled.vt = VT_ARRAY | VT_DISPATCH;
    // The variant's tag alone looks right, so the conversion also has to ask the array for its
    // element type. Otherwise it would read integers as interface pointers.
    mislabelled.parray = SafeArrayCreateVector(VT_I4, 0, 2);

    for (const VARIANT* given : {&byReference, &single, &variants, &mislabelled}) {
        RDReportObjectList list;
        EXPECT_EQ(convert(*given, list), DISP_E_TYPEMISMATCH) << "variant type " << given->vt;
        EXPECT_EQ(list.getSize(), 0);
    }
    (void)VariantClear(&variants);
    (void)SafeArrayDestroy(mislabelled.parray);
}

// What the members would otherwise take for a report object is refused:
// a null element, a section, an object of another report, a null array and
// an array of two dimensions.
TEST_F(DesignerSelectionTest, ElementsThatAreNoReportObjectsOfThisReportAreInvalid)
{
    IDispatch* object = text();
    ComPtr<ISection> header = sectionObject(u"RH");
    ComPtr<IDispatch> headerDispatch;
    ASSERT_EQ(header->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(headerDispatch.out())), S_OK);

    RDReportObjectList list;
    ObjectListArgument withNull({object, nullptr});
    EXPECT_EQ(convert(withNull.get(), list), E_INVALIDARG);
    // The list is filled as the elements are read, so the object before the null one stays in it.
    // After a failure the list may hold part of the selection and must not be taken as empty.
    EXPECT_EQ(list.getSize(), 1);

    RDReportObjectList sectionList;
    // A section's automation object is a genuine IDispatch, so the array's type is correct and the
    // refusal has to come from looking at the element itself.
    ObjectListArgument withSection({headerDispatch.get()});
    EXPECT_EQ(convert(withSection.get(), sectionList), E_INVALIDARG);

    // The subreport's own objects belong to another report definition.
    IDispatch* held = subreport();
    auto* subreportObject = dynamic_cast<RDSubreportObject*>(modelOf(held));
    ASSERT_NE(subreportObject, nullptr);
    RDReportDefinition* inner = subreportObject->getSubreportDefinition();
    ASSERT_NE(inner, nullptr);
    RDSection* innerSection = inner->getSections().section(0);
    ASSERT_NE(innerSection, nullptr);
    // The reference asked for with TRUE passes to the smart pointer, which releases it when the
    // test body ends.
    auto innerObject = ComPtr<ISection>::adopt(
        static_cast<ISection*>(innerSection->getProxyInterface(IID_ISection, TRUE)));
    BSTR words = SysAllocString(u"Inside");
    VARIANT missing;
    VariantInit(&missing);
    IDispatch* foreign = nullptr;
    ASSERT_EQ(innerObject->AddTextObject(words, 0, 0, missing, &foreign), S_OK);
    SysFreeString(words);
    keep(foreign);
    RDReportObjectList foreignList;
    ObjectListArgument withForeign({foreign});
    EXPECT_EQ(convert(withForeign.get(), foreignList), E_INVALIDARG);
    RDReportObjectList innerList;
    // The same array is accepted once the inner definition is named as owner. This shows that the
    // refusal above was about which report the object belongs to, not about the object or the
    // array.
    EXPECT_EQ(ReportObjectListFromVariant(withForeign.get(), *inner, innerList), S_OK);
    EXPECT_EQ(innerList.getSize(), 1);

    VARIANT nullArray;
    VariantInit(&nullArray);
    nullArray.vt = VT_ARRAY | VT_DISPATCH;
    RDReportObjectList nullList;
    EXPECT_EQ(convert(nullArray, nullList), E_INVALIDARG);

    // One element by one, holding a valid object, so that the number of dimensions is the sole
    // reason to refuse it.
    const SAFEARRAYBOUND bounds[] = {{1, 0}, {1, 0}};
    VARIANT twoDimensions;
    VariantInit(&twoDimensions);
    twoDimensions.vt = VT_ARRAY | VT_DISPATCH;
    twoDimensions.parray = SafeArrayCreate(VT_DISPATCH, 2, bounds);
    const LONG origin[] = {0, 0};
    // For VT_DISPATCH the pointer itself is passed, not its address. The array adds its own
    // reference, which clearing the variant releases.
    ASSERT_EQ(SafeArrayPutElement(twoDimensions.parray, origin, object), S_OK);
    RDReportObjectList twoList;
    EXPECT_EQ(convert(twoDimensions, twoList), E_INVALIDARG);
    (void)VariantClear(&twoDimensions);
}

TEST_F(DesignerSelectionTest, SelectionsFallInTheirClassesByKindAndRepresentativeType)
{
    IDispatch* quantity = field(u"{order_lines.quantity}");
    IDispatch* recordNumber = specialField(lmSVTRecordNumber);
    IDispatch* discount = field(u"{order_lines.discount}");
    IDispatch* price = field(u"{order_lines.unit_price}");
    IDispatch* company = field(u"{customers.company}");
    IDispatch* title = specialField(lmSVTReportTitle);
    IDispatch* note = text();
    IDispatch* box = drawing(true);
    IDispatch* line = drawing(false);
    IDispatch* inner = subreport();
    IDispatch* grid = crossTab();
    // Two integer types of different width or sign; a number and a currency.
    ASSERT_GE(internalType(quantity), 0);
    ASSERT_LE(internalType(quantity), 5);
    ASSERT_EQ(internalType(recordNumber), 5);
    // With the bounds above this leaves 0 to 4 for quantity against 5 for the record number. The
    // types differ, yet both have the representative 4, so the first case below proves that
    // representatives are compared and not raw types.
    ASSERT_NE(internalType(quantity), internalType(recordNumber));
    // Types 6 and 7 each represent themselves, so a number and a currency field count as mixed
    // although both are numeric.
    ASSERT_EQ(internalType(discount), 6);
    ASSERT_EQ(internalType(price), 7);
    ASSERT_EQ(internalType(company), 11);

    struct Case {
        const char* what;
        std::vector<IDispatch*> objects;
        int16_t expected;
    };
    // The rows also fix precedence. In quantity, recordNumber, company the representatives are 4,
    // 4 and 11, so comparing the first two is not enough. A text object makes the fields' types
    // irrelevant, and beside a subreport text outweighs a field. A kind outside a combination,
    // such as a line next to a field, turns the whole selection into SelectionOther.
    const Case cases[] = {
        {"two integer fields", {quantity, recordNumber}, SelectionFieldsOfOneType},
        {"two string fields", {company, title}, SelectionFieldsOfOneType},
        {"a number and a currency field", {discount, price}, SelectionFieldsOfMixedTypes},
        {"fields differing after the first two", {quantity, recordNumber, company}, SelectionFieldsOfMixedTypes},
        {"fields and a text object", {company, note, discount}, SelectionFieldsAndText},
        {"a text object", {note}, SelectionText},
        {"a box", {box}, SelectionBoxes},
        {"a line", {line}, SelectionLines},
        {"a box and a line", {box, line}, SelectionLinesAndBoxes},
        {"a box and a text object", {box, note}, SelectionOther},
        {"a field and a line", {company, line}, SelectionOther},
        {"a subreport", {inner}, SelectionSubreports},
        {"a subreport and a field", {inner, price}, SelectionSubreportsAndFields},
        {"a subreport and a text object", {note, inner}, SelectionSubreportsAndText},
        {"a subreport, a text object and a field", {inner, note, company}, SelectionSubreportsAndText},
        {"a cross-tab, of none of the kinds", {grid}, SelectionOther},
        {"fields with a cross-tab", {company, grid}, SelectionOther},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify(c.objects), c.expected) << c.what;
}

// Needs no report, since the function maps a number to a number. For example 5 gives 4 and 13
// gives 11, while 14 gives 255, the value for types without a representative.
TEST(DesignerRepresentativeValueType, IntegersStringsAndMemosShareARepresentativeAndOthersHaveNone)
{
    // The keys cover both ends of each group and the gaps between them. The key -1 is what
    // internalType returns for an object with no field definition.
    const std::map<int32_t, int32_t> expected = {{-1, 255}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4},
        {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 11}, {13, 11}, {14, 255}, {15, 15}, {16, 255},
        {20, 255}, {255, 255}};
    for (const auto& [type, representative] : expected)
        EXPECT_EQ(RepresentativeValueType(type), representative) << "internal type " << type;
}

// The product-pictures sample shows each product's picture in a BLOB field
// object: a selection holding one is of no editor's class.
class DesignerBlobSelectionTest : public DesignerReportFixture {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp, so the name is already in place
    // when the base class prepares the report.
    DesignerBlobSelectionTest() { sampleName = "product-pictures.rpt"; }
};

TEST_F(DesignerBlobSelectionTest, ASelectionWithABlobFieldObjectIsOfNoEditorsClass)
{
    // Owns the references, while blobs and fields borrow from it. Growth of this vector moves the
    // smart pointers but not the objects they point to, so pointers borrowed earlier stay valid.
    std::vector<ComPtr<IDispatch>> held;
    std::vector<IDispatch*> blobs;
    std::vector<IDispatch*> fields;
    for (int32_t s = 0; s < definition().getSections().getSize(); ++s) {
        RDSection* each = definition().getSections().section(s);
        for (int32_t i = 0; i < each->getObjectCount(); ++i) {
            RDReportObject* object = each->getObject(i);
            // Other kinds of object are passed over. Below, the BLOB question is asked first, so
            // an object that answered yes to both would count as a BLOB.
            if (!object->isBlobFieldObject() && !object->isFieldObject())
                continue;
            held.push_back(objectDispatch(*object));
            (object->isBlobFieldObject() ? blobs : fields).push_back(held.back().get());
        }
    }
    // Both vectors must have an entry before front is called on them, as that is undefined on an
    // empty vector; hence the fatal form.
    ASSERT_FALSE(blobs.empty());
    ASSERT_FALSE(fields.empty());
    // In the second selection the BLOB comes after an ordinary field, so a classification that
    // looked at the first object alone would fail here.
    for (const std::vector<IDispatch*>& objects : {std::vector<IDispatch*>{blobs.front()},
             std::vector<IDispatch*>{fields.front(), blobs.front()}}) {
        ObjectListArgument argument(objects);
        RDReportObjectList list;
        ASSERT_EQ(ReportObjectListFromVariant(argument.get(), definition(), list), S_OK);
        EXPECT_EQ(document->classifySelection(list), SelectionOther);
    }
}

} // namespace
