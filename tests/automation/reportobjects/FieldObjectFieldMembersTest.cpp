// The members of IFieldObject that concern the field rather than its field
// format: the field's automation object and value, the text colour, the
// font object and its sink, the alignment, the unbound source and the
// condition formulas of every option set, named by number or by name.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/shared/ConditionFormulaIdentities.h"
#include "platform/com/OleFont.h"
#include "platform/user/SystemColors.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/LMSpecialVarType.h"
#include "tests/automation/reportobjects/FieldObjectAutomationFixture.h"


namespace {

class FieldObjectFieldMembersTest : public FieldObjectAutomationFixture {
protected:
    void SetUp() override
    {
        FieldObjectAutomationFixture::SetUp();
        // A number and a currency field, so that tests can see the same option land in different
        // sub-formats. The second is placed at 300, below the first, which is 240 high.
        amount = placeFieldOfType(u"amount", RDFieldDefinitionInterface::NumberType, 0);
        price = placeFieldOfType(u"price", RDFieldDefinitionInterface::CurrencyType, 300);
        ASSERT_NE(amount, nullptr);
        ASSERT_NE(price, nullptr);
        settle();
    }
    // The string belongs to the caller, who must call VariantClear once the value has been used.
    static VARIANT named(const char16_t* name)
    {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(name);
        return value;
    }
    RDFieldObject* amount = nullptr;
    RDFieldObject* price = nullptr;
};

TEST_F(FieldObjectFieldMembersTest, TheObjectAnswersItsOwnAndTheCommonInterfaces)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*amount);
    LMObjectKind kind = static_cast<LMObjectKind>(0);
    ASSERT_EQ(object->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmFieldObject);
    ComPtr<IReportObject> common = ComPtr<IReportObject>::query(object.get(), IID_IReportObject);
    ASSERT_TRUE(common);
    BSTR own = nullptr;
    BSTR shared = nullptr;
    ASSERT_EQ(object->get_Name(&own), S_OK);
    ASSERT_EQ(common->get_Name(&shared), S_OK);
    EXPECT_EQ(CString(own), CString(shared));
    SysFreeString(own);
    SysFreeString(shared);
    ComPtr<IDispatch> dispatch = ComPtr<IDispatch>::query(common.get(), IID_IDispatch);
    // Asked through the common interface, IDispatch still leads to the field object's own, so a
    // late-binding host reaches the field members. The casts to void* compare bare addresses.
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(object.get())) << "IDispatch is the kind's part";
    ComPtr<ISupportErrorInfo> errors = ComPtr<ISupportErrorInfo>::query(object.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IFieldObject), S_OK);
    // Rich error information is promised for the field interface alone, even though the object
    // also answers IReportObject.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IReportObject), S_FALSE);
    EXPECT_TRUE(ComPtr<IDFieldObject>::query(object.get(), IID_IDFieldObject));
}

TEST_F(FieldObjectFieldMembersTest, EveryOptionNameOfTheFieldObjectReachesItsFormula)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*amount);
    int32_t count = 0;
    // The table also lists options that a field object does not have, so the loop must expect
    // refusals among its rows.
    const ConditionFormulaIdentity* rows = GetConditionFormulaIdentities(count);
    int32_t accepted = 0;
    for (int32_t i = 0; i < count; ++i) {
        const ConditionFormulaIdentity& row = rows[i];
        SCOPED_TRACE(CString(row.optionName).ToUtf8());
        VARIANT name = named(row.optionName);
        // These two numbers are refused when named and must not count towards the accepted total.
        const bool subreportOnly = row.automationId == 220 || row.automationId == 221;
        const HRESULT put = putFormula(*object, name, u"false or true");
        if (subreportOnly) {
            EXPECT_EQ(put, E_INVALIDARG);
        } else {
            ++accepted;
            EXPECT_EQ(put, S_OK);
            EXPECT_EQ(formulaOf(*object, name), "false or true");
            // Put by name and read by number, so both ways must lead to the same formula.
            EXPECT_EQ(formulaOf(*object, longValue(row.automationId)), "false or true") << "by number the same";
        }
        VariantClear(&name);
    }
    // Keeps the loop from passing on an empty or shortened table. A new option that field objects
    // accept changes this number.
    EXPECT_EQ(accepted, 65);
}

TEST_F(FieldObjectFieldMembersTest, NumbersAndNamesOutsideTheFieldObjectsOptionsAreRefused)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*amount);
    for (LONG refused : {113, 66, 81, 48, 0, 220, 999}) {
        // Starts as success, so the getter's refusal has to be written over it.
        HRESULT answer = S_OK;
        (void)formulaOf(*object, longValue(refused), &answer);
        EXPECT_EQ(answer, E_INVALIDARG) << refused;
        EXPECT_EQ(putFormula(*object, longValue(refused), u"true"), E_INVALIDARG) << refused;
    }
    VARIANT caption = named(u"CaptionFormula");
    EXPECT_EQ(putFormula(*object, caption, u"true"), E_INVALIDARG);
    VariantClear(&caption);
    VARIANT unknown = named(u"NoSuchOption");
    // An unknown name gets the same answer as a known number that does not apply, so a host cannot
    // tell them apart by the code.
    EXPECT_EQ(putFormula(*object, unknown, u"true"), E_INVALIDARG);
    VariantClear(&unknown);
    VARIANT fraction;
    VariantInit(&fraction);
    // A double is neither an option number nor a name. 1.5 is refused as the wrong type instead of
    // being rounded to an option. It owns no memory, so nothing is cleared afterwards.
    fraction.vt = VT_R8;
    fraction.dblVal = 1.5;
    HRESULT answer = S_OK;
    (void)formulaOf(*object, fraction, &answer);
    EXPECT_EQ(answer, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(putFormula(*object, fraction, u"true"), DISP_E_TYPEMISMATCH);
}

TEST_F(FieldObjectFieldMembersTest, ADecimalsFormulaOfACurrencyFieldIsItsCurrencySubFormats)
{
    VARIANT name = named(u"DecimalPlaces");
    // The two texts differ, so a formula that landed in the wrong field or sub-format would show.
    ASSERT_EQ(putFormula(*fieldObjectOf(*price), name, u"3"), S_OK);
    ASSERT_EQ(putFormula(*fieldObjectOf(*amount), name, u"4"), S_OK);
    VariantClear(&name);
    // The place of the formula within a sub-format's own set, which is what getConditionFormula
    // takes here.
    constexpr int32_t decimalsFormula = 6;
    const RDFormulaFieldDefinition* currencyFormula
        = fieldFormatOf(*price).getCurrencyFormat().getConditionFormula(decimalsFormula);
    ASSERT_NE(currencyFormula, nullptr);
    EXPECT_EQ(currencyFormula->getFormulaText(), CString(u"3"));
    // The value type of the field picks the sub-format: the currency field's number format stays
    // without a formula, and the reverse holds for the number field below.
    EXPECT_EQ(fieldFormatOf(*price).getNumericFormat().getConditionFormula(decimalsFormula), nullptr);
    const RDFormulaFieldDefinition* numberFormula
        = fieldFormatOf(*amount).getNumericFormat().getConditionFormula(decimalsFormula);
    ASSERT_NE(numberFormula, nullptr);
    EXPECT_EQ(numberFormula->getFormulaText(), CString(u"4"));
    EXPECT_EQ(fieldFormatOf(*amount).getCurrencyFormat().getConditionFormula(decimalsFormula), nullptr);
}

TEST_F(FieldObjectFieldMembersTest, FieldIsTheDefinitionsAutomationObjectAndValueIsItsValue)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*amount);
    ComPtr<IDispatch> field;
    ASSERT_EQ(object->get_Field(field.out()), S_OK);
    ComPtr<IDispatch> expected;
    ASSERT_EQ(amount->getField()->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(expected.out())), S_OK);
    // The same pointer, not merely an equal object: the field object hands out the definition's
    // own automation object.
    EXPECT_EQ(field.get(), expected.get());
    auto* proxy = dynamic_cast<RDFieldDefinitionProxy*>(amount->getField()->getProxy());
    ASSERT_NE(proxy, nullptr);
    // 0 is the current value, 1 the previous and 2 the next, matched to the three getters below.
    for (int32_t which : {0, 1, 2}) {
        VARIANT own;
        VARIANT ofField;
        VariantInit(&own);
        VariantInit(&ofField);
        const HRESULT ownAnswer = which == 0 ? object->get_Value(&own)
            : which == 1                     ? object->get_PreviousValue(&own)
                                             : object->get_NextValue(&own);
        // The result is compared with the field's own answer rather than with S_OK, so the test
        // holds whether or not a value is available, as long as both agree.
        EXPECT_EQ(ownAnswer, proxy->getFieldValue(&ofField, IID_IFieldObject, which)) << which;
        EXPECT_EQ(own.vt, ofField.vt) << which;
        VariantClear(&own);
        VariantClear(&ofField);
    }
}

TEST_F(FieldObjectFieldMembersTest, TextColourIsAppliedUnlessUnchangedWithoutAFormula)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*amount);
    LONG colour = 0;
    ASSERT_EQ(object->get_TextColor(&colour), S_OK);
    EXPECT_EQ(object->put_TextColor(colour), S_OK);
    EXPECT_TRUE(view.hints().empty()) << "the same colour without a formula changes nothing";
    ASSERT_EQ(putFormula(*object, longValue(180), u"crRed"), S_OK);
    // Settled so that the hint list below leaves out the formula put itself.
    settle();
    // The colour is the same as before, but with a formula present the put is no longer idle: it
    // removes the formula and tells the views once.
    EXPECT_EQ(object->put_TextColor(colour), S_OK);
    EXPECT_EQ(view.hints(), std::vector<int32_t>{1020});
    EXPECT_EQ(formulaOf(*object, longValue(180)), "") << "the colour's formula is removed";
    EXPECT_FALSE(canUndo());
    // A system colour is stored as its colour now; no colour stays none.
    ASSERT_EQ(object->put_TextColor(static_cast<LONG>(0x80000000u | COLOR_WINDOW)), S_OK);
    ASSERT_EQ(object->get_TextColor(&colour), S_OK);
    EXPECT_EQ(static_cast<DWORD>(colour), GetSysColor(COLOR_WINDOW));
    // This value has the high bit set too, but means no colour and must not be looked up as a
    // system colour.
    ASSERT_EQ(object->put_TextColor(static_cast<LONG>(0xFFFFFFFFu)), S_OK);
    ASSERT_EQ(object->get_TextColor(&colour), S_OK);
    EXPECT_EQ(static_cast<DWORD>(colour), 0xFFFFFFFFu);
}

TEST_F(FieldObjectFieldMembersTest, TheFontObjectIsKeptAndItsChangesReachTheObject)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*amount);
    ComPtr<IFontDisp> first;
    ComPtr<IFontDisp> second;
    ASSERT_EQ(object->get_Font(first.out()), S_OK);
    ASSERT_EQ(object->get_Font(second.out()), S_OK);
    // The font object is made once and kept, so a host that holds it and one that asks again
    // change the same font.
    EXPECT_EQ(first.get(), second.get());
    // IFontDisp offers its properties through Invoke alone, so the size is put through IFont.
    ComPtr<IFont> font = ComPtr<IFont>::query(first.get(), IID_IFont);
    ASSERT_TRUE(font);
    settle();
    // 12 points are 240 twips.
    ASSERT_EQ(font->put_Size(CY{120000}), S_OK);
    ASSERT_NE(amount->getFieldFont(), nullptr);
    EXPECT_EQ(amount->getFieldFont()->getSize(), 240);
    EXPECT_EQ(view.hints(), std::vector<int32_t>{1020});
}

TEST_F(FieldObjectFieldMembersTest, AFontPutBecomesTheFontObjectAndIsRefusedInAClosedSection)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*amount);
    ComPtr<IFontDisp> other;
    ASSERT_EQ(fieldObjectOf(*price)->get_Font(other.out()), S_OK);
    ComPtr<IFont> changed = ComPtr<IFont>::query(other.get(), IID_IFont);
    ASSERT_TRUE(changed);
    // 180000 is 18 points, which is the 360 twips checked below at 20 twips to a point.
    ASSERT_EQ(changed->put_Size(CY{180000}), S_OK);
    ASSERT_EQ(object->putref_Font(other.get()), S_OK);
    ComPtr<IFontDisp> read;
    ASSERT_EQ(object->get_Font(read.out()), S_OK);
    // The object put is taken itself rather than copied, so both pointers are equal.
    EXPECT_EQ(read.get(), other.get());
    EXPECT_EQ(amount->getFieldFont()->getSize(), 360);

    SectionEditSink veto(S_FALSE);
    const auto advice = adviseSectionSink(object.get(), IID_IPropertyNotifySink, &veto);
    detailSection()->freezeInstanceValues();
    EXPECT_EQ(object->putref_Font(other.get()), E_ACCESSDENIED) << "the section is tested before the sinks";
    // An empty list shows that the sink was never asked, the reverse of the cross-tab's empty
    // columns option, where the veto comes first.
    EXPECT_TRUE(veto.asked.empty());
    detailSection()->leaveInstanceMode();
}

TEST_F(FieldObjectFieldMembersTest, AlignmentAboveFourIsRefusedWithItsMessage)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*amount);
    // One value just above the range and one below it, so a negative number must not slip under
    // the upper limit.
    for (LONG refused : {5, -1}) {
        // 30482 plus 0x200 is 0x7912, which makes the code 0x80047912.
        EXPECT_EQ(object->put_HorAlignment(static_cast<LMAlignment>(refused)), stringFailure(30482)) << refused;
        // Reading the error information also takes it from the thread, so each round sees the
        // message of its own put.
        EXPECT_NE(errorDescription().find("Invalid alignment type."), std::string::npos);
    }
    ASSERT_EQ(object->put_HorAlignment(static_cast<LMAlignment>(3)), S_OK);
    LMAlignment read = static_cast<LMAlignment>(0);
    ASSERT_EQ(object->get_HorAlignment(&read), S_OK);
    EXPECT_EQ(read, 3);
    // One hint in all: the two refusals before it told the views nothing.
    EXPECT_EQ(view.hints(), std::vector<int32_t>{1021});
}

TEST_F(FieldObjectFieldMembersTest, ABlankFieldObjectTakesAnUnboundSource)
{
    // The caller keeps ownership, so one string serves both calls and is freed after the second.
    BSTR source = SysAllocString(u"{@amount} * 2");
    EXPECT_EQ(fieldObjectOf(*amount)->SetUnboundFieldSource(source), S_OK);
    // The source goes into the formula of the field behind the object, not into the object itself.
    EXPECT_EQ(amount->getField()->getFormulaText(), CString(u"{@amount} * 2"));
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDSpecialVarFieldDefinition* printDate = nullptr;
    ASSERT_EQ(fields->getSpecialField(lmSVTPrintDate, printDate), Status::Ok);
    // A print date is a special field with no formula of its own to replace, so the same string
    // that was accepted above is refused here.
    RDFieldObject* special = placeField(printDate, 600);
    EXPECT_EQ(fieldObjectOf(*special)->SetUnboundFieldSource(source), stringFailure(31427));
    EXPECT_EQ(errorDescription(), "The field object is not a blank field.");
    SysFreeString(source);
}

} // namespace
