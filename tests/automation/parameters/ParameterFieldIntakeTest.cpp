// A parameter field's default values and range limit as a host changes
// them through IParameterFieldDefinition: values of each type turned into
// the parameter's raw forms, refusals that leave the parameter as it was,
// limits that prune the default values and the pick list's order.
#include "tests/automation/parameters/ParameterFieldFixture.h"

namespace {

// Message 31434 gives 0x80047CCA and message 31435 below gives 0x80047CCB; the tests also read the
// matching texts from the error information.
constexpr HRESULT IntakeOutsideLimit = ParameterMessageResult(31434);
constexpr HRESULT IntakeLimitsCross = ParameterMessageResult(31435);

using ParameterFieldIntakeTest = ParameterFieldFixture;

// The field holds 12.5 as 1250 and divides again on the way out. Comparing the whole hint list
// with a single entry also proves that making the parameter and reading the value back send no
// hint.
TEST_F(ParameterFieldIntakeTest, ACurrencyValueIsKeptInHundredthsAndReadBackAsItWasGiven)
{
    RDPromptingVarFieldDefinition* field = make(u"Amount", RDFieldDefinition::CurrencyType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    ParameterVariant amount(12.5);
    ASSERT_EQ(face->AddDefaultValue(amount.get()), S_OK);
    EXPECT_EQ(rawNumbers(*field), std::vector<double>{1250.0});
    ParameterVariant read;
    ASSERT_EQ(face->GetNthDefaultValue(1, read.out()), S_OK);
    EXPECT_EQ(read.type(), VT_R8);
    EXPECT_DOUBLE_EQ(read.number(), 12.5);
    EXPECT_EQ(view.hints, std::vector<int32_t>{RDPromptingVarFieldDefinitionProxy::HintParameterChanged});
    EXPECT_TRUE(document->IsModified());
}

// Values are matched by VARIANT type and not converted: even VT_R4 and VT_CY, which hold numbers,
// are refused for a number, while other tests here show VT_I4 and VT_R8 being taken.
TEST_F(ParameterFieldIntakeTest, AVariantOfAnotherTypeIsATypeMismatchAndStoresNothing)
{
    RDPromptingVarFieldDefinition* field = make(u"Year", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    const VARTYPE refused[] = {VT_R4, VT_CY, VT_NULL, VT_BSTR, VT_BOOL, VT_DATE};
    for (const VARTYPE type : refused) {
        SCOPED_TRACE(type);
        // Text and dates are built with a real value, because ofType sets the tag alone and
        // clearing a VT_BSTR frees its pointer.
        const auto made = [&] {
            if (type == VT_BSTR)
                return ParameterVariant(u"1997");
            if (type == VT_DATE)
                return ParameterVariant::date(automationDate(2005, 1, 1, 0, 0));
            return ParameterVariant::ofType(type);
        };
        ParameterVariant value = made();
        EXPECT_EQ(face->AddDefaultValue(value.get()), DISP_E_TYPEMISMATCH);
    }
    // These checks come after all six refusals, so one that stored a value, sent a hint or marked
    // the document modified would show here.
    EXPECT_TRUE(field->getDefaultValues().empty());
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(document->IsModified());
}

TEST_F(ParameterFieldIntakeTest, SetDefaultValueReplacesTheFirstAndARefusedValueLeavesTheTypeAndValues)
{
    RDPromptingVarFieldDefinition* field = make(u"Region", RDFieldDefinition::StringType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    // COM marks an omitted optional argument with VT_ERROR. Passed as the value type, it leaves
    // the parameter's type as it is.
    ParameterVariant missing = ParameterVariant::ofType(VT_ERROR);
    ParameterVariant north(u"North");
    ASSERT_EQ(face->SetDefaultValue(north.get(), missing.get()), S_OK);
    ParameterVariant south(u"South");
    ASSERT_EQ(face->SetDefaultValue(south.get(), missing.get()), S_OK);
    SHORT count = 0;
    ASSERT_EQ(face->get_NumberOfDefaultValues(&count), S_OK);
    // Two calls leave one value: the second replaced the first instead of appending, as
    // AddDefaultValue would.
    EXPECT_EQ(count, 1);
    ParameterVariant first;
    ASSERT_EQ(face->get_DefaultValue(first.out()), S_OK);
    EXPECT_EQ(first.text(), u"South");

    // A text offered as a number is refused before the type changes.
    ParameterVariant numberType(static_cast<int>(lmNumberField));
    EXPECT_EQ(face->SetDefaultValue(south.get(), numberType.get()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(field->getValueType(), RDFieldDefinition::StringType);
    EXPECT_EQ(field->getDefaultValues().size(), 1u);
    // An accepted one changes it, dropping the values of the old type.
    ParameterVariant five(5);
    // The same type argument now comes with a value that fits it. The count 5 is stored as 500
    // hundredths, and "South" is gone because a text cannot stand among numbers.
    ASSERT_EQ(face->SetDefaultValue(five.get(), numberType.get()), S_OK);
    EXPECT_EQ(field->getValueType(), RDFieldDefinition::NumberType);
    EXPECT_EQ(rawNumbers(*field), std::vector<double>{500.0});
    // A blob is a field type but not one a parameter can take here, so it is refused with the same
    // code as a value that does not fit.
    ParameterVariant blobType(static_cast<int>(lmBlobField));
    EXPECT_EQ(face->SetDefaultValue(five.get(), blobType.get()), DISP_E_TYPEMISMATCH);
    // The value type has to arrive as an integer; the text "7" is not parsed into one.
    ParameterVariant textType(u"7");
    EXPECT_EQ(face->SetDefaultValue(five.get(), textType.get()), DISP_E_TYPEMISMATCH);
}

// The day part decides. A time needs day zero, a date needs another day and no fraction, and a
// date-time needs another day with a time. A time is held as seconds in integer, so 14:30 is
// 52200; a date-time holds its day number in integer and those seconds in timePart.
TEST_F(ParameterFieldIntakeTest, DatesTimesAndDateTimesTakeOnlyTheirOwnPartsOfADate)
{
    const struct {
        int32_t type;
        double given;
        HRESULT expected;
        int32_t integer;
        int32_t timePart;
    } cases[] = {
        {RDFieldDefinition::TimeType, automationDate(1899, 12, 30, 14, 30), S_OK, 52200, 0},
        {RDFieldDefinition::TimeType, automationDate(2005, 1, 1, 14, 30), DISP_E_TYPEMISMATCH, 0, 0},
        {RDFieldDefinition::DateType, automationDate(2005, 1, 1, 0, 0), S_OK, DateToDayNumber(2005, 1, 1), 0},
        {RDFieldDefinition::DateType, automationDate(2005, 1, 1, 14, 30), DISP_E_TYPEMISMATCH, 0, 0},
        {RDFieldDefinition::DateType, automationDate(1899, 12, 30, 14, 30), DISP_E_TYPEMISMATCH, 0, 0},
        {RDFieldDefinition::DateTimeType, automationDate(2005, 1, 1, 14, 30), S_OK, DateToDayNumber(2005, 1, 1),
            52200},
        {RDFieldDefinition::DateTimeType, automationDate(1899, 12, 30, 14, 30), DISP_E_TYPEMISMATCH, 0, 0},
    };
    int index = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(index);
        // Gives each case a parameter of its own, WhenA to WhenG, so no case finds a value left by
        // another. The index advances here, after the trace has taken its number.
        std::u16string name = u"When" + std::u16string(1, char16_t(u'A' + index++));
        RDPromptingVarFieldDefinition* field = make(name.c_str(), entry.type);
        ParameterVariant value = ParameterVariant::date(entry.given);
        ASSERT_EQ(faceOf(field)->AddDefaultValue(value.get()), entry.expected);
        if (entry.expected != S_OK) {
            EXPECT_TRUE(field->getDefaultValues().empty());
            // A refused case has no value to read back.
            continue;
        }
        ASSERT_EQ(field->getDefaultValues().size(), 1u);
        EXPECT_EQ(field->getDefaultValues()[0].integer, entry.integer);
        EXPECT_EQ(field->getDefaultValues()[0].timePart, entry.timePart);
        ParameterVariant read;
        ASSERT_EQ(faceOf(field)->GetNthDefaultValue(1, read.out()), S_OK);
        EXPECT_EQ(read.type(), VT_DATE);
        // The time goes through whole seconds, so the fraction may differ in its last bits. A
        // tolerance of 1e-9 day is under a tenth of a millisecond, far below one second.
        EXPECT_NEAR(read.dateValue(), entry.given, 1e-9);
    }
}

// Nothing here switches the limit on directly: putting a maximum or minimum does it, as the flag
// read afterwards shows.
TEST_F(ParameterFieldIntakeTest, TheRangeLimitRefusesValuesOutsideItOnlyWhileItIsOn)
{
    RDPromptingVarFieldDefinition* field = make(u"Count", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    ParameterVariant one(1);
    ParameterVariant ten(10);
    ASSERT_EQ(face->put_MaximumValue(ten.get()), S_OK);
    ASSERT_EQ(face->put_MinimumValue(one.get()), S_OK);
    VARIANT_BOOL limited = VARIANT_FALSE;
    ASSERT_EQ(face->get_EnableRangeLimit(&limited), S_OK);
    EXPECT_EQ(limited, VARIANT_TRUE);
    ParameterVariant eleven(11);
    // Drops any earlier error, so the text read below can only come from this refusal.
    ClearCurrentError();
    EXPECT_EQ(face->AddDefaultValue(eleven.get()), IntakeOutsideLimit);
    EXPECT_EQ(takeParameterError(), u"The parameter value is not in the range limit.");
    EXPECT_TRUE(field->getDefaultValues().empty());
    // Switching the limit off lets the very same value in: 11 is stored as 1100 although the
    // maximum put earlier was 10.
    ASSERT_EQ(face->put_EnableRangeLimit(VARIANT_FALSE), S_OK);
    EXPECT_EQ(face->AddDefaultValue(eleven.get()), S_OK);
    EXPECT_EQ(rawNumbers(*field), std::vector<double>{1100.0});

    // A string parameter's limits are lengths.
    RDPromptingVarFieldDefinition* code = make(u"Code", RDFieldDefinition::StringType);
    ComPtr<IParameterFieldDefinition> codeFace = faceOf(code);
    ParameterVariant three(3);
    // The maximum is a number although the parameter holds text. With 3, "ABCD" has four
    // characters and is refused, while the empty text has length 0 and passes.
    ASSERT_EQ(codeFace->put_MaximumValue(three.get()), S_OK);
    ParameterVariant longText(u"ABCD");
    EXPECT_EQ(codeFace->AddDefaultValue(longText.get()), IntakeOutsideLimit);
    ParameterVariant shortText(u"");
    EXPECT_EQ(codeFace->AddDefaultValue(shortText.get()), S_OK);
}

TEST_F(ParameterFieldIntakeTest, ARefusedLimitChangesNeitherTheLimitsNorTheRangeLimitFlag)
{
    RDPromptingVarFieldDefinition* field = make(u"Count", RDFieldDefinition::NumberType);
    // Flag off, minimum 8, maximum 20. Starting with the flag off lets the test see that a refused
    // limit does not switch it on, as an accepted one would.
    field->setRangeLimit(0, 8, 20);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    ParameterVariant five(5);
    ClearCurrentError();
    // 5 is below the minimum of 8. The two limits are checked against each other even while the
    // range limit is off.
    EXPECT_EQ(face->put_MaximumValue(five.get()), IntakeLimitsCross);
    EXPECT_EQ(takeParameterError(), u"The minimum parameter value cannot be greater than the maximum.");
    EXPECT_EQ(field->getMinimumValue(), 8);
    EXPECT_EQ(field->getMaximumValue(), 20);
    EXPECT_EQ(field->getEnableRangeLimit(), 0);

    RDPromptingVarFieldDefinition* code = make(u"Code", RDFieldDefinition::StringType);
    ParameterVariant tooLong(300);
    // 300 has an accepted type but is no allowed length, so the answer is E_INVALIDARG; the text
    // and the date below fail earlier, on their type.
    EXPECT_EQ(faceOf(code)->put_MinimumValue(tooLong.get()), E_INVALIDARG);
    EXPECT_EQ(code->getEnableRangeLimit(), 0);
    ParameterVariant text(u"3");
    EXPECT_EQ(faceOf(code)->put_MinimumValue(text.get()), DISP_E_TYPEMISMATCH);
    ParameterVariant day = ParameterVariant::date(automationDate(2005, 1, 1, 0, 0));
    EXPECT_EQ(faceOf(code)->put_MinimumValue(day.get()), DISP_E_TYPEMISMATCH);
    // Covers both parameters: none of the four refusals reached the views.
    EXPECT_TRUE(view.hints.empty());
}

TEST_F(ParameterFieldIntakeTest, ANewLimitDropsTheDefaultValuesOutsideItWithTheirDescriptions)
{
    RDPromptingVarFieldDefinition* field = make(u"Count", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    // The value to be dropped sits in the middle, so the test can tell whether the descriptions
    // move up together with the values.
    for (const int number : {1, 5, 2}) {
        ParameterVariant value(number);
        ASSERT_EQ(face->AddDefaultValue(value.get()), S_OK);
    }
    // The field counts its values from zero here, while the interface counts them from one.
    ASSERT_TRUE(field->setValueDescription(0, u"one"));
    ASSERT_TRUE(field->setValueDescription(1, u"five"));
    ASSERT_TRUE(field->setValueDescription(2, u"two"));
    ParameterVariant three(3);
    ASSERT_EQ(face->put_MaximumValue(three.get()), S_OK);
    // A maximum of 3 removes 5, raw 500, and keeps 1 and 2, raw 100 and 200. Were the description
    // list not cut at the same place, "five" would now describe the value 2.
    EXPECT_EQ(rawNumbers(*field), (std::vector<double>{100.0, 200.0}));
    EXPECT_EQ(field->getValueDescriptions(), (std::vector<CString>{u"one", u"two"}));
    EXPECT_EQ(field->getEnableRangeLimit(), 1);

    // Dates keep their default values; their limits are day numbers.
    RDPromptingVarFieldDefinition* since = make(u"Since", RDFieldDefinition::DateType);
    ParameterVariant late = ParameterVariant::date(automationDate(2010, 6, 1, 0, 0));
    ASSERT_EQ(faceOf(since)->AddDefaultValue(late.get()), S_OK);
    ParameterVariant limit = ParameterVariant::date(automationDate(2005, 1, 1, 0, 0));
    // The stored default of 1 June 2010 lies after this maximum of 1 January 2005 and still stays,
    // unlike the number above. Index 1 of the limits is the maximum.
    ASSERT_EQ(faceOf(since)->put_MaximumValue(limit.get()), S_OK);
    EXPECT_EQ(since->getLimits()[1], DateToDayNumber(2005, 1, 1));
    EXPECT_EQ(since->getDefaultValues().size(), 1u);
    // A time on day zero names no day, so it cannot limit a date.
    ParameterVariant timeOfDay = ParameterVariant::date(automationDate(1899, 12, 30, 8, 0));
    EXPECT_EQ(faceOf(since)->put_MinimumValue(timeOfDay.get()), DISP_E_TYPEMISMATCH);
}

TEST_F(ParameterFieldIntakeTest, DefaultValuesAreReachedFromOneAndDeletedWithTheirDescriptions)
{
    RDPromptingVarFieldDefinition* field = make(u"Count", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    ParameterVariant empty;
    // A parameter without default values answers with success and an empty VARIANT, not with an
    // error.
    ASSERT_EQ(face->get_DefaultValue(empty.out()), S_OK);
    EXPECT_EQ(empty.type(), VT_EMPTY);
    ParameterVariant four(4);
    ASSERT_EQ(face->SetNthDefaultValue(1, four.get()), S_OK) << "one past the last appends";
    ParameterVariant six(6);
    ASSERT_EQ(face->SetNthDefaultValue(2, six.get()), S_OK);
    // Two values exist, so 3 would append and 4 would leave a gap. Writing therefore reaches one
    // index further than reading, where 3 is already refused below.
    EXPECT_EQ(face->SetNthDefaultValue(4, six.get()), DISP_E_BADINDEX);
    EXPECT_EQ(face->SetNthDefaultValue(0, six.get()), DISP_E_BADINDEX);
    ParameterVariant read;
    EXPECT_EQ(face->GetNthDefaultValue(0, read.out()), DISP_E_BADINDEX);
    EXPECT_EQ(face->GetNthDefaultValue(3, read.out()), DISP_E_BADINDEX);
    BSTR text = SysAllocString(u"six");
    // Only the second value gets a description, so after the first is deleted "six" has to have
    // moved to the front with its value.
    ASSERT_EQ(face->put_NthValueDescription(2, text), S_OK);
    EXPECT_EQ(face->put_NthValueDescription(3, text), DISP_E_BADINDEX);
    SysFreeString(text);
    ASSERT_EQ(face->DeleteNthDefaultValue(1), S_OK);
    EXPECT_EQ(rawNumbers(*field), std::vector<double>{600.0});
    EXPECT_EQ(field->getValueDescriptions(), std::vector<CString>{u"six"});
    // Index 2 was valid before the deletion and now lies past the only value left.
    EXPECT_EQ(face->DeleteNthDefaultValue(2), DISP_E_BADINDEX);
    EXPECT_EQ(view.hints.back(), RDPromptingVarFieldDefinitionProxy::HintParameterChanged);
}

// Adding keeps the given order and the repeated "c"; putting a sort method is what sorts and
// merges. Descending order gives c, b, a, and of the two descriptions of "c" the later one, "see",
// remains instead of "sea".
TEST_F(ParameterFieldIntakeTest, ANewSortMethodReordersTheValuesWithTheirDescriptionsAndMergesEqualOnes)
{
    RDPromptingVarFieldDefinition* field = make(u"Region", RDFieldDefinition::StringType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    const char16_t* values[] = {u"b", u"c", u"a", u"c"};
    const char16_t* descriptions[] = {u"bee", u"sea", u"ay", u"see"};
    for (size_t i = 0; i < 4; ++i) {
        ParameterVariant value(values[i]);
        ASSERT_EQ(face->AddDefaultValue(value.get()), S_OK);
        ASSERT_TRUE(field->setValueDescription(static_cast<int32_t>(i), descriptions[i]));
    }
    // Forgets the hints of the four additions, so the list compared below holds just what the sort
    // method causes. The refused method 5 must add nothing to it.
    view.hints.clear();
    EXPECT_EQ(face->put_PicklistSortMethod(static_cast<LMParameterPicklistSortMethod>(5)), E_INVALIDARG);
    ASSERT_EQ(face->put_PicklistSortMethod(lmAlphanumericDescending), S_OK);
    std::vector<std::u16string> sorted;
    for (const RDPromptingVarFieldDefinition::Value& value : field->getDefaultValues())
        sorted.push_back(std::u16string(value.text));
    EXPECT_EQ(sorted, (std::vector<std::u16string>{u"c", u"b", u"a"}));
    EXPECT_EQ(field->getValueDescriptions(), (std::vector<CString>{u"see", u"bee", u"ay"}));
    // Reordering is announced by a hint of its own, once, and not as a changed parameter.
    EXPECT_EQ(view.hints, std::vector<int32_t>{RDPromptingVarFieldDefinitionProxy::HintPicklistChanged});
    ASSERT_EQ(face->put_PicklistSortMethod(lmAlphanumericDescending), S_OK);
    EXPECT_EQ(view.hints.size(), 1u) << "the same method changes nothing";
}

TEST_F(ParameterFieldIntakeTest, ValuesAndValueTypesGivenByReferenceAreFollowed)
{
    RDPromptingVarFieldDefinition* field = make(u"Shipped", RDFieldDefinition::StringType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    VARIANT_BOOL flag = VARIANT_TRUE;
    // These VARIANTs point at the local flag and type and own nothing, so they need no clearing,
    // but both locals have to outlive the calls.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BYREF | VT_BOOL;
    value.pboolVal = &flag;
    SHORT booleanType = lmBooleanField;
    VARIANT type;
    VariantInit(&type);
    // The type comes as a 16-bit integer here and as VT_I4 in the earlier test; both are accepted.
    type.vt = VT_BYREF | VT_I2;
    type.piVal = &booleanType;
    ASSERT_EQ(face->SetDefaultValue(value, type), S_OK);
    EXPECT_EQ(field->getValueType(), RDFieldDefinition::BooleanType);
    ASSERT_EQ(field->getDefaultValues().size(), 1u);
    // The raw form keeps VARIANT_TRUE, which is -1, whereas the maximum read below is 1. Code
    // comparing a boolean with its limits has to allow for the two forms.
    EXPECT_EQ(field->getDefaultValues()[0].integer, VARIANT_TRUE);
    ParameterVariant read;
    ASSERT_EQ(face->GetNthDefaultValue(1, read.out()), S_OK);
    EXPECT_EQ(read.type(), VT_BOOL);
    ParameterVariant maximum;
    ASSERT_EQ(face->get_MaximumValue(maximum.out()), S_OK);
    EXPECT_EQ(maximum.type(), VT_BOOL);
    EXPECT_EQ(maximum.get().boolVal, 1) << "a boolean's maximum is 1, not VARIANT_TRUE";
    // The parameter became a boolean above, so a number it would need to convert is refused.
    ParameterVariant number(3.0);
    EXPECT_EQ(face->AddDefaultValue(number.get()), DISP_E_TYPEMISMATCH);
    ParameterVariant textType(u"9");
    EXPECT_EQ(face->SetDefaultValue(value, textType.get()), DISP_E_TYPEMISMATCH);
}

} // namespace
