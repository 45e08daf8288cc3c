// Every field-format member of IFieldObject through Invoke, from one table
// of what each accepts and refuses, whether it checks before asking the
// sinks, how it finds that nothing changes, the condition formula it
// removes and whether it stops the format following the system defaults;
// on a number field and, for the number and currency options, on a
// currency field, whose currency sub-format they address.
#include "automation/reportobjects/RDFieldObjectProxyFormatMembers.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "tests/automation/reportobjects/FieldObjectAutomationFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <set>
#include <vector>

namespace {

// How a put of the current value behaves: F when the option has no formula
// (a formula is then removed and the change applied), V on the value alone.
enum class FormatUnchanged { F, V };
// Whether an accepted put turns UseSystemDefaults off: never, always, or on
// a currency field only.
enum class FormatLeave { No, Yes, Currency };

// Each row drives the helpers of the fixture below: expectValues reads the values and the refusal,
// expectVeto the order of the checks, expectUnchanged the formula columns and expectLeave the last
// two. The rows are plain aggregates, so the order of the fields here is the order of the columns
// in the table; moving a field means rewriting every row.
struct FormatMemberCase {
    // Passed to Invoke, and also the key that finds the member's row in the table under test.
    DISPID dispid;
    // Used for SCOPED_TRACE alone, so that a failure inside a shared helper names the member it
    // came from.
    const char* name;
    // Decides which field of the VARIANT union is filled and compared. The getter has to answer
    // with this very type, because sameVariant takes two different types as unequal.
    VARTYPE type;
    // Two accepted values (texts: two that differ in letter case only).
    std::vector<LONG> valid;
    // Refused values and what they answer.
    std::vector<LONG> invalid;
    // Compared once for each refused value. Rows with nothing to refuse carry S_OK here, and it is
    // then never looked at.
    HRESULT refusal;
    // True when a bad value is turned down before any sink hears of the edit. It shows only under
    // a vetoing sink, where a later check is no longer reached and the put answers S_OK.
    bool checkedBeforeEdit;
    FormatUnchanged unchanged;
    // The ConditionFormula number of the option's formula; 0 for none
    // reachable.
    LONG formula;
    FormatLeave leave;
    // A number or currency option.
    bool numberOrCurrency;
};

// A failure code of the interface facility with the number 30475 + 512 = 30987, or 0x790B, in its
// low word: 0x8004790B. The cast is needed because the unsigned value does not fit the signed
// HRESULT as a plain constant.
constexpr HRESULT negativeValue = static_cast<HRESULT>(0x80040000u | (30475 + 0x200));
constexpr FormatUnchanged F = FormatUnchanged::F;
constexpr FormatUnchanged V = FormatUnchanged::V;
// Keeps the last column short: NC marks the rows that are also run on the currency field.
constexpr bool NC = true;

// Built on the first call and kept for the run, so the references the tests hold to its rows stay
// valid.
const std::vector<FormatMemberCase>& formatMemberCases()
{
    using L = FormatLeave;
    // Text rows leave the valid column empty because memberValue supplies their two texts itself.
    // In the other rows the two valid values must differ: otherValue relies on it to find a put
    // that is a real change. Booleans are written as VARIANT_BOOL values, -1 for true. Where a
    // range is checked the refused values sit just outside it: DecimalPlaces takes 10 and refuses
    // 11 and -1.
    static const std::vector<FormatMemberCase> cases = {
        {0x7B, "SuppressIfDuplicated", VT_BOOL, {-1, 0}, {}, S_OK, false, F, 80, L::No, false},
        {0x7C, "SuppressIfZero", VT_BOOL, {-1, 0}, {}, S_OK, false, F, 105, L::Yes, NC},
        {0x7E, "NegativeType", VT_I4, {0, 3}, {4, -1}, E_INVALIDARG, true, F, 103, L::Yes, NC},
        {0x7F, "ThousandsSeparators", VT_BOOL, {0, -1}, {}, S_OK, false, F, 106, L::Yes, NC},
        {0x80, "UseLeadingZero", VT_BOOL, {0, -1}, {}, S_OK, false, F, 102, L::Yes, NC},
        {0x81, "DecimalPlaces", VT_I2, {0, 10}, {11, -1}, E_INVALIDARG, false, F, 100, L::Yes, NC},
        {0x82, "RoundingType", VT_I4, {1, 17}, {0, 18}, E_INVALIDARG, false, F, 101, L::Yes, NC},
        {0x83, "ThousandSymbol", VT_BSTR, {}, {}, S_OK, false, F, 107, L::Yes, NC},
        {0x84, "DecimalSymbol", VT_BSTR, {}, {}, S_OK, false, F, 108, L::Yes, NC},
        {0x85, "CurrencySymbolType", VT_I4, {2, 0}, {3, -1}, E_INVALIDARG, false, F, 104, L::Currency, NC},
        {0x86, "UseOneSymbolPerPage", VT_BOOL, {-1, 0}, {}, S_OK, false, F, 110, L::No, NC},
        {0x87, "CurrencyPositionType", VT_I4, {3, 0}, {4, -1}, E_INVALIDARG, false, F, 111, L::Currency, NC},
        {0x88, "CurrencySymbol", VT_BSTR, {}, {}, S_OK, false, F, 109, L::Currency, NC},
        {0x89, "BooleanOutputType", VT_I4, {4, 0}, {5, -1}, E_INVALIDARG, false, F, 20, L::No, false},
        {0x8B, "DateOrder", VT_I4, {2, 0}, {3, -1}, E_INVALIDARG, false, F, 124, L::Yes, false},
        {0x8C, "YearType", VT_I4, {2, 0}, {3, -1}, E_INVALIDARG, false, F, 120, L::Yes, false},
        {0x8D, "MonthType", VT_I4, {4, 0}, {5, -1}, E_INVALIDARG, false, F, 121, L::Yes, false},
        {0x8E, "DayType", VT_I4, {2, 0}, {3, -1}, E_INVALIDARG, false, F, 122, L::Yes, false},
        {0x8F, "LeadingDayType", VT_I4, {2, 0}, {3, -1}, E_INVALIDARG, false, F, 125, L::Yes, false},
        {0x90, "LeadingDaySeparator", VT_BSTR, {}, {}, S_OK, false, F, 126, L::Yes, false},
        {0x91, "DateFirstSeparator", VT_BSTR, {}, {}, S_OK, false, F, 128, L::Yes, false},
        {0x92, "DateSecondSeparator", VT_BSTR, {}, {}, S_OK, false, F, 129, L::Yes, false},
        {0x93, "TimeBase", VT_I4, {1, 0}, {2, -1}, E_INVALIDARG, false, F, 160, L::Yes, false},
        {0x94, "AmPmType", VT_I4, {1, 0}, {2, -1}, E_INVALIDARG, false, F, 161, L::Yes, false},
        {0x95, "HourType", VT_I4, {2, 0}, {3, -1}, E_INVALIDARG, false, F, 162, L::Yes, false},
        {0x96, "MinuteType", VT_I4, {2, 0}, {3, -1}, E_INVALIDARG, false, F, 163, L::Yes, false},
        {0x97, "SecondType", VT_I4, {2, 0}, {3, -1}, E_INVALIDARG, false, F, 164, L::Yes, false},
        {0x98, "PmString", VT_BSTR, {}, {}, S_OK, false, F, 165, L::Yes, false},
        {0x99, "AmString", VT_BSTR, {}, {}, S_OK, false, F, 166, L::Yes, false},
        {0x9A, "MinuteSecondSeparator", VT_BSTR, {}, {}, S_OK, false, F, 167, L::Yes, false},
        {0x9B, "HourMinuteSeparator", VT_BSTR, {}, {}, S_OK, false, F, 168, L::Yes, false},
        {0x9C, "MaxNumberOfLines", VT_I2, {5, 0}, {-1}, negativeValue, false, F, 0, L::No, false},
        {0x18F, "LeadingDayPosition", VT_I4, {1, 0}, {2, -1}, E_INVALIDARG, false, F, 127, L::Yes, false},
        {0x190, "DateEraType", VT_I4, {2, 0}, {3, -1}, E_INVALIDARG, false, F, 130, L::Yes, false},
        {0x191, "DateCalendarType", VT_I4, {2, 1}, {13, 0}, E_INVALIDARG, false, F, 131, L::Yes, false},
        {0x192, "DatePrefixSeparator", VT_BSTR, {}, {}, S_OK, false, F, 132, L::Yes, false},
        {0x193, "DateSuffixSeparator", VT_BSTR, {}, {}, S_OK, false, F, 133, L::Yes, false},
        {0x1F1, "DisplayReverseSign", VT_BOOL, {-1, 0}, {}, S_OK, false, F, 112, L::Yes, NC},
        {0x1F2, "ZeroValueString", VT_BSTR, {}, {}, S_OK, false, V, 0, L::Yes, NC},
        {0x1F3, "CharacterSpacing", VT_I4, {500, 0}, {501, -1}, E_INVALIDARG, false, V, 0, L::No, false},
        {0x1F8, "FirstLineIndent", VT_I4, {-20, 300}, {}, S_OK, false, V, 0, L::No, false},
        {0x1F9, "LeftIndent", VT_I4, {-20, 300}, {}, S_OK, false, V, 0, L::No, false},
        {0x1FA, "RightIndent", VT_I4, {-20, 300}, {}, S_OK, false, V, 0, L::No, false},
        // The text interpretations alone; the interpretation's formula stays.
        {0x1FB, "TextFormat", VT_I4, {2, 0}, {7, -1}, E_INVALIDARG, false, V, 200, L::No, false},
    };
    return cases;
}

// Builds accepted value 0 or 1 of a row. A text is a fresh BSTR that the caller owns and must
// release with VariantClear; for the other types that call is harmless. The text branch comes
// first because indexing the empty valid column of a text row would read out of bounds.
VARIANT memberValue(const FormatMemberCase& c, int32_t which)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = c.type;
    if (c.type == VT_BSTR)
        value.bstrVal = SysAllocString(which == 0 ? u"ab" : u"AB");
    else if (c.type == VT_BOOL)
        value.boolVal = static_cast<VARIANT_BOOL>(c.valid[static_cast<size_t>(which)]);
    else if (c.type == VT_I2)
        value.iVal = static_cast<SHORT>(c.valid[static_cast<size_t>(which)]);
    else
        value.lVal = c.valid[static_cast<size_t>(which)];
    return value;
}

// Needs no text or boolean branch, since only VT_I2 and VT_I4 rows list refused values. Nothing is
// allocated, so callers pass the result straight to putMember without clearing it. The cast to
// SHORT keeps -1 as -1.
VARIANT refusedValue(const FormatMemberCase& c, LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = c.type;
    if (c.type == VT_I2)
        value.iVal = static_cast<SHORT>(number);
    else
        value.lVal = number;
    return value;
}

// Declared ahead because otherValue uses it before its definition.
bool sameVariant(const VARIANT& a, const VARIANT& b);

// The second accepted value when `current` is the first, else the first.
VARIANT otherValue(const FormatMemberCase& c, const VARIANT& current)
{
    // With DecimalPlaces at 0 the first value matches and 10 is returned; at 10, or at a number
    // that is neither, 0 is returned. Either way the result differs from the current value. The
    // comparison has to be done before the clear, which frees the text.
    VARIANT first = memberValue(c, 0);
    const bool isFirst = sameVariant(current, first);
    VariantClear(&first);
    return memberValue(c, isFirst ? 1 : 0);
}

bool sameVariant(const VARIANT& a, const VARIANT& b)
{
    // The type is compared first, since reading the union through the wrong field would compare
    // unrelated bytes.
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_BSTR:
        // Compares the characters, not the pointers, as each read may hand out its own string.
        // Letter case must count: "ab" and "AB" are the two accepted texts, and a put that ignored
        // the difference would otherwise go unnoticed.
        return CString(a.bstrVal) == CString(b.bstrVal);
    case VT_BOOL:
        return a.boolVal == b.boolVal;
    case VT_I2:
        return a.iVal == b.iVal;
    default:
        // Covers VT_I4, the one remaining type in the table. A new row of another type needs its
        // own case here and in memberValue.
        return a.lVal == b.lVal;
    }
}

class FieldObjectFormatMembersTest : public FieldObjectAutomationFixture {
protected:
    void SetUp() override
    {
        // The base fixture must be up before fields can be placed.
        FieldObjectAutomationFixture::SetUp();
        number = placeFieldOfType(u"amount", RDFieldDefinitionInterface::NumberType, 0);
        currency = placeFieldOfType(u"price", RDFieldDefinitionInterface::CurrencyType, 300);
        ASSERT_NE(number, nullptr);
        ASSERT_NE(currency, nullptr);
        // Runs after both fields are placed, so that what placing them set off is not counted as
        // the effect of a put.
        settle();
    }

    static ComPtr<IDispatch> dispatchOf(RDFieldObject& object)
    {
        // Asks the automation object for IDispatch, so that the puts and gets go through Invoke
        // and its argument handling instead of the typed interface methods.
        return ComPtr<IDispatch>::query(fieldObjectOf(object).get(), IID_IDispatch);
    }
    static VARIANT current(IDispatch& object, DISPID member)
    {
        // Initialised first, so that the caller can clear the result even if the get fails. EXPECT
        // is used because ASSERT cannot be used in a function that returns a value. The caller
        // clears the result.
        VARIANT value;
        EXPECT_EQ(getMember(object, member, value), S_OK);
        return value;
    }
    static std::string formulaText(RDFieldObject& object, LONG formula)
    {
        return formulaOf(*fieldObjectOf(object), longValue(formula));
    }

    // The accepted values read back and the refused ones change nothing.
    void expectValues(RDFieldObject& object, const FormatMemberCase& c)
    {
        const ComPtr<IDispatch> member = dispatchOf(object);
        // Two different values are put in turn, so at least one of them is a real change whatever
        // the field held before. After the loop the option holds the second value, which the
        // refused puts must then leave in place.
        for (int32_t which = 0; which < 2; ++which) {
            VARIANT value = memberValue(c, which);
            EXPECT_EQ(putMember(*member, c.dispid, value), S_OK) << which;
            VARIANT read = current(*member, c.dispid);
            EXPECT_TRUE(sameVariant(read, value)) << which;
            VariantClear(&read);
            VariantClear(&value);
        }
        for (LONG refused : c.invalid) {
            // Read anew for each refused number, so that a change let through by one does not hide
            // the result of the next. For RoundingType the option stands at 17 here, and must
            // still do so after 0 and after 18.
            VARIANT before = current(*member, c.dispid);
            EXPECT_EQ(putMember(*member, c.dispid, refusedValue(c, refused)), c.refusal) << refused;
            VARIANT after = current(*member, c.dispid);
            EXPECT_TRUE(sameVariant(before, after)) << refused;
            VariantClear(&before);
            VariantClear(&after);
        }
    }

    // Under a vetoing sink only the check made before the edit request
    // still refuses; nothing changes.
    void expectVeto(RDFieldObject& object, const FormatMemberCase& c)
    {
        const ComPtr<IDispatch> member = dispatchOf(object);
        VARIANT before = current(*member, c.dispid);
        // Answers S_FALSE to each edit request. It is declared outside the inner block because it
        // must outlive the advice and its record is read afterwards.
        SectionEditSink veto(S_FALSE);
        {
            const auto advice = adviseSectionSink(member.get(), IID_IPropertyNotifySink, &veto);
            VARIANT other = otherValue(c, before);
            // A vetoed put still answers S_OK; only the value read back at the end tells that it
            // was dropped. It must be a different value, or the put could end as unchanged without
            // asking the sink.
            EXPECT_EQ(putMember(*member, c.dispid, other), S_OK);
            VariantClear(&other);
            // Under the veto DecimalPlaces 11 answers S_OK, as the put ends before its range is
            // looked at, while NegativeType 4 still answers E_INVALIDARG. The expected code is
            // fixed here instead of taken from the row, so a row checked early with another
            // refusal would need this line changed.
            for (LONG refused : c.invalid)
                EXPECT_EQ(putMember(*member, c.dispid, refusedValue(c, refused)),
                    c.checkedBeforeEdit ? E_INVALIDARG : S_OK) << refused;
        }
        // Checked first, because the loop after it would pass on an empty list.
        EXPECT_FALSE(veto.asked.empty());
        for (DISPID asked : veto.asked)
            EXPECT_EQ(asked, c.dispid);
        VARIANT after = current(*member, c.dispid);
        EXPECT_TRUE(sameVariant(before, after));
        VariantClear(&before);
        VariantClear(&after);
    }

    // The current value again: nothing heard while the option has no
    // formula; with one, F members remove it and apply, V members keep it
    // and change nothing.
    void expectUnchanged(RDFieldObject& object, const FormatMemberCase& c)
    {
        const ComPtr<IDispatch> member = dispatchOf(object);
        // Clears away the hints of earlier rows and leaves something to undo; both checks after
        // the put depend on that.
        settle();
        VARIANT value = current(*member, c.dispid);
        EXPECT_EQ(putMember(*member, c.dispid, value), S_OK);
        EXPECT_TRUE(view.hints().empty());
        EXPECT_TRUE(canUndo()) << "an unchanged option keeps the history";
        // Without a formula to set there is no second half. MaxNumberOfLines and the V rows other
        // than TextFormat stop here.
        if (c.formula == 0) {
            VariantClear(&value);
            return;
        }
        EXPECT_EQ(putFormula(*fieldObjectOf(object), longValue(c.formula), u"true"), S_OK);
        // Setting the formula is a change of its own, so its hints must be gone before the put
        // under test.
        settle();
        EXPECT_EQ(putMember(*member, c.dispid, value), S_OK);
        // For DecimalPlaces formula 100 is gone after the put and exactly one hint, 1018, was
        // sent, although the number itself is the same. TextFormat is the one row that takes the
        // other branch.
        if (c.unchanged == F) {
            EXPECT_EQ(formulaText(object, c.formula), "");
            EXPECT_EQ(view.hints(), std::vector<int32_t>{1018});
        } else {
            EXPECT_EQ(formulaText(object, c.formula), "true");
            EXPECT_TRUE(view.hints().empty());
        }
        VariantClear(&value);
    }

    // A change made while the format follows the system defaults.
    void expectLeave(RDFieldObject& object, const FormatMemberCase& c, bool currencyField)
    {
        const ComPtr<IDispatch> member = dispatchOf(object);
        // Set on the format object itself, not through put_UseSystemDefaults, which would also
        // replace options with the defaults. It is set again for each row because an earlier row
        // may have turned it off.
        fieldFormatOf(object).getCommonFormat().setUseSystemDefaults(1);
        VARIANT before = current(*member, c.dispid);
        VARIANT other = otherValue(c, before);
        EXPECT_EQ(putMember(*member, c.dispid, other), S_OK);
        // CurrencySymbolType shows the split: the flag stays on after the put on the number field
        // and goes off after the same put on the currency field.
        const bool leaves = c.leave == FormatLeave::Yes || (c.leave == FormatLeave::Currency && currencyField);
        EXPECT_EQ(fieldFormatOf(object).getCommonFormat().getUseSystemDefaults() != 0, !leaves);
        VariantClear(&before);
        VariantClear(&other);
    }

    // Both Gregorian calendars (1 and 2) are on offer.
    ScopedEnvironment formatMembersLocale{"LC_ALL", "en_US.UTF-8"};
    RDFieldObject* number = nullptr;
    RDFieldObject* currency = nullptr;
};

TEST_F(FieldObjectFormatMembersTest, TheTableCoversEveryFormatMemberWithARow)
{
    std::set<DISPID> expected;
    for (const FormatMemberCase& c : formatMemberCases())
        expected.insert(c.dispid);
    // UseSystemDefaults and DateWindowsDefaultType have steps of their own
    // (FieldObjectSystemDefaultsTest).
    expected.insert(0x7D);
    // Comparing whole sets catches both directions: a member added to the implementation without a
    // case here, and a case whose row is gone.
    expected.insert(0x8A);
    int32_t count = 0;
    const FieldFormatMember* rows = GetFieldFormatMembers(count);
    std::set<DISPID> rowDispids;
    for (int32_t i = 0; i < count; ++i)
        rowDispids.insert(rows[i].dispid);
    EXPECT_EQ(rowDispids, expected);
}

TEST_F(FieldObjectFormatMembersTest, EveryMemberAcceptsRefusesAndReadsBackItsValues)
{
    // One field goes through all rows in turn and keeps what earlier rows put. The helpers
    // therefore read the current value instead of counting on a fresh field.
    for (const FormatMemberCase& c : formatMemberCases()) {
        SCOPED_TRACE(c.name);
        expectValues(*number, c);
        if (c.numberOrCurrency)
            expectValues(*currency, c);
    }
}

TEST_F(FieldObjectFormatMembersTest, OnlyTheNegativeTypeIsCheckedBeforeTheSinksAreAsked)
{
    for (const FormatMemberCase& c : formatMemberCases()) {
        SCOPED_TRACE(c.name);
        expectVeto(*number, c);
    }
}

TEST_F(FieldObjectFormatMembersTest, TheCurrentValueChangesNothingUnlessItRemovesAFormula)
{
    for (const FormatMemberCase& c : formatMemberCases()) {
        SCOPED_TRACE(c.name);
        expectUnchanged(*number, c);
    }
}

TEST_F(FieldObjectFormatMembersTest, AcceptedPutsLeaveTheSystemDefaultsAsEachMemberSays)
{
    for (const FormatMemberCase& c : formatMemberCases()) {
        SCOPED_TRACE(c.name);
        expectLeave(*number, c, false);
        if (c.numberOrCurrency)
            expectLeave(*currency, c, true);
    }
}

TEST_F(FieldObjectFormatMembersTest, ACurrencyFieldChangesItsCurrencySubFormatAndANumberFieldItsNumericOne)
{
    int32_t count = 0;
    const FieldFormatMember* rows = GetFieldFormatMembers(count);
    for (const FormatMemberCase& c : formatMemberCases()) {
        if (!c.numberOrCurrency)
            continue;
        SCOPED_TRACE(c.name);
        // The row's getters read a given sub-format directly, which shows where a put landed;
        // reading back through the member could not tell the two apart.
        const FieldFormatMember* row = FindFieldFormatMember(c.dispid);
        ASSERT_NE(row, nullptr);
        ASSERT_GE(row - rows, 0);
        for (RDFieldObject* object : {number, currency}) {
            RDFieldFormat& format = fieldFormatOf(*object);
            // Both references are taken before the puts and read after them, so the put has to
            // change the sub-formats in place.
            RDNumericFieldFormat& addressed = object == currency ? format.getCurrencyFormat() : format.getNumericFormat();
            RDNumericFieldFormat& other = object == currency ? format.getNumericFormat() : format.getCurrencyFormat();
            const ComPtr<IDispatch> member = dispatchOf(*object);
            for (int32_t which = 0; which < 2; ++which) {
                // A row has a number getter or a text getter, and the one it lacks is null, hence
                // the test before each call. The other sub-format is noted before each put, to be
                // compared after it.
                const int32_t otherBefore = row->getNumber ? row->getNumber(other) : 0;
                const CString otherText = row->getText ? row->getText(other) : CString();
                VARIANT value = memberValue(c, which);
                EXPECT_EQ(putMember(*member, c.dispid, value), S_OK);
                if (row->getText) {
                    EXPECT_EQ(row->getText(addressed), CString(value.bstrVal));
                    EXPECT_EQ(row->getText(other), otherText);
                } else {
                    // The format stores a boolean as 0 or 1 while the VARIANT carries -1 for true,
                    // so -1 is expected back as 1. Other types are stored as put.
                    const LONG expected = c.type == VT_BOOL ? (value.boolVal != 0) : c.valid[static_cast<size_t>(which)];
                    EXPECT_EQ(row->getNumber(addressed), expected);
                    EXPECT_EQ(row->getNumber(other), otherBefore);
                }
                VariantClear(&value);
            }
        }
    }
}

} // namespace
