// The prompting dialog's rules without a window: what each kind of
// parameter commits (values, ranges and their flag bytes), boolean groups,
// the parameters given by the host, OK's completion, Reset, Cancel, the
// list's entries, and the value-entry panel's refusals and layout.
#include "designer/database/VEnterPromptingVarValueModel.h"

#include "designer/database/PromptValueText.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/calendar/DayNumbers.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Panel = VParameterValuePanel;

// Builds a non-null number as the records hold it: 1.5 becomes 150, which PromptValueText shows as
// "1.50".
PromptValue enterPromptNumber(double number)
{
    PromptValue value;
    value.isNull = false;
    value.number = number * 100; // numbers are held in hundredths
    return value;
}

PromptValue enterPromptText(const char16_t* text)
{
    PromptValue value;
    value.isNull = false;
    value.text = text;
    return value;
}

std::string enterPromptUtf8(const CString& text)
{
    return text.ToUtf8();
}

// The values of a record as text: "v" per discrete value, "[s,e]f" per range with its flag byte.
std::string enterPromptValues(const DSPromptingVarValue& record)
{
    const RDPromptingVarFieldDefinition* field = record.getFieldDefinition();
    const int32_t type = field->getValueType();
    std::string text;
    // Null is tested first because a null record has no values to list, and an empty result would
    // look the same as a record without a value.
    if (record.isNullValue())
        return "null";
    // The separator depends on the text so far, so the first entry gets no leading space, even
    // when the record holds ranges and no discrete values.
    for (int32_t i = 0; i < record.getNumberOfValues(); ++i)
        text += (text.empty() ? "" : " ") + PromptValueText(type, *record.getNthDiscreteValue(i)).ToUtf8();
    const PromptValue *start = nullptr, *end = nullptr;
    uint8_t flags = 0;
    for (int32_t i = 0; record.getNthRange(i, start, end, flags); ++i)
        text += (text.empty() ? "[" : " [") + PromptValueText(type, *start).ToUtf8() + ","
            + PromptValueText(type, *end).ToUtf8() + "]" + std::to_string(flags);
    return text;
}

// Tests work in a fixed order: declare parameters, set their options, make the records, then build
// the model over them. No window is involved; the panel is driven through its methods.
class VEnterPromptingVarValueModelTest : public reporttest::ReportTest {
protected:
    // Adds the field to the report but makes no record, which leaves the test free to set options
    // before it calls record.
    RDPromptingVarFieldDefinition* parameter(const char16_t* name, int32_t type)
    {
        auto* field = new RDPromptingVarFieldDefinition(m_report.fields, name, m_nextId++, type);
        EXPECT_TRUE(m_report.fields->addField(field));
        return field;
    }
    // The order of these calls fixes the index in m_records, m_pointers and the model's copies.
    // The fixture keeps ownership of the returned record.
    DSPromptingVarValue* record(RDPromptingVarFieldDefinition* field)
    {
        m_records.push_back(std::make_unique<DSPromptingVarValue>(field));
        m_pointers.push_back(m_records.back().get());
        return m_records.back().get();
    }
    // Builds a fresh model over the records made so far, with a fixed date and time. What is
    // entered in it reaches the records when copyBack is called.
    std::unique_ptr<VEnterPromptingVarValueModel> model()
    {
        return std::make_unique<VEnterPromptingVarValueModel>(m_report.document, m_pointers, m_today, 45000);
    }
    // Finds an entry by its shown text, because entry numbers can differ from record numbers when
    // parameters are grouped or left out. A miss records a test failure and returns -1.
    int32_t indexOf(const VEnterPromptingVarValueModel& shown, const char* entry)
    {
        for (size_t i = 0; i < shown.entries().size(); ++i)
            if (shown.entries()[i].ToUtf8() == entry)
                return static_cast<int32_t>(i);
        ADD_FAILURE() << "no entry " << entry;
        return -1;
    }

    reporttest::TestReport m_report;
    uint16_t m_nextId = 1300;
    // A fixed day keeps the completed dates, and the comparison with a maximum, independent of the
    // day the tests run.
    int32_t m_today = DateToDayNumber(2026, 5, 17);
    std::vector<std::unique_ptr<DSPromptingVarValue>> m_records;
    std::vector<DSPromptingVarValue*> m_pointers;
};

TEST_F(VEnterPromptingVarValueModelTest, EachKindCommitsItsValuesWithTheirFlagBytes)
{
    RDPromptingVarFieldDefinition* count = parameter(u"Count", 6);
    RDPromptingVarFieldDefinition* span = parameter(u"Span", 6);
    span->setDiscreteOrRangeKind(0, 1, 0);
    RDPromptingVarFieldDefinition* either = parameter(u"Either", 6);
    either->setDiscreteOrRangeKind(0, 0, 1);
    RDPromptingVarFieldDefinition* many = parameter(u"Many", 11);
    many->setEnableMultipleValues(1);
    RDPromptingVarFieldDefinition* procedure = parameter(u"Proc", 6);
    procedure->setParameterType(RDPromptingVarFieldDefinition::StoredProcedureParameter);
    // Both settings are needed for the null case below: permission for null alone does not offer
    // Set-to-NULL on an ordinary report parameter.
    procedure->setEnableNullValue(1);
    for (RDPromptingVarFieldDefinition* field : {count, span, either, many, procedure})
        record(field);

    // A row names the entry to select, what to enter and the expected text of the record. Flag
    // bytes add up: 2 for an included start, 1 for an included end, 4 for no upper bound, so 3 is
    // both ends and 6 is an open top.
    struct Case {
        const char* entry;
        std::vector<std::u16string> texts; // discrete, start, end
        bool noUpper;
        std::vector<std::u16string> added; // discrete texts added to the values list
        bool setNull;
        std::string committed;
    } const cases[] = {
        {"Count", {u"12", u"", u""}, false, {}, false, "12.00"},
        {"Span", {u"", u"5", u"9"}, false, {}, false, "[5.00,9.00]3"},
        {"Span", {u"", u"5", u""}, true, {}, false, "[5.00,5.00]6"},
        // A single value of a range-capable parameter is the range [v,v], both ends included.
        {"Either", {u"7", u"", u""}, false, {}, false, "[7.00,7.00]3"},
        {"Either", {u"", u"1", u"2"}, false, {}, false, "[1.00,2.00]3"},
        {"Many", {u"", u"", u""}, false, {u"b", u"a", u"b"}, false, "b a"},
        {"Proc", {u"3", u"", u""}, false, {}, true, "null"},
        {"Proc", {u"3", u"", u""}, false, {}, false, "3.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new model for each row keeps rows apart. Commit writes to the model's copy and
        // copyBack is not called, so the second "Either" row does not see the 7 of the first.
        std::unique_ptr<VEnterPromptingVarValueModel> shown = model();
        Panel::Failure failure;
        ASSERT_TRUE(shown->select(indexOf(*shown, c.entry), failure)) << failure.text.ToUtf8();
        Panel& panel = shown->panel();
        for (int32_t position = 0; position < 3; ++position)
            panel.setEntryText(position, CString(c.texts[static_cast<size_t>(position)].c_str()));
        // With no upper bound the start is stored on both sides, so start 5 commits as [5.00,5.00]
        // and flag byte 6 tells it apart from a single value.
        if (c.noUpper)
            panel.setNoUpperBound(true);
        for (const std::u16string& text : c.added) {
            panel.setEntryText(0, CString(text.c_str()));
            // Adding "b" a second time succeeds without a second entry, and the order of adding is
            // kept: b, a, b commits as "b a".
            ASSERT_TRUE(panel.addDiscrete(true, failure));
        }
        panel.setNullValue(c.setNull);
        // The entries are written again because the loop above typed into position 0. This is
        // skipped for a null row, since typing clears Set-to-NULL and the row would commit 3.00
        // instead.
        if (!c.setNull)
            for (int32_t position = 0; position < 3; ++position)
                panel.setEntryText(position, CString(c.texts[static_cast<size_t>(position)].c_str()));
        ASSERT_TRUE(panel.commit(failure)) << failure.text.ToUtf8();
        EXPECT_EQ(enterPromptValues(*panel.record()), c.committed);
    }
}

TEST_F(VEnterPromptingVarValueModelTest, BooleanGroupsAreOneEntryAndAnUntouchedExclusiveGroupMakesItsFirstTrue)
{
    RDPromptingVarFieldDefinition* red = parameter(u"Red", 8);
    RDPromptingVarFieldDefinition* blue = parameter(u"Blue", 8);
    RDPromptingVarFieldDefinition* small = parameter(u"Small", 8);
    RDPromptingVarFieldDefinition* large = parameter(u"Large", 8);
    // The second argument is the group's number, shown in its entry, and the third makes the group
    // exclusive. Red and Blue thus form an exclusive group, Small and Large an open one.
    red->setGrouping(1, 1, 1);
    blue->setGrouping(1, 1, 1);
    small->setGrouping(1, 2, 0);
    large->setGrouping(1, 2, 0);
    for (RDPromptingVarFieldDefinition* field : {red, blue, small, large})
        record(field);
    std::unique_ptr<VEnterPromptingVarValueModel> shown = model();
    // Four records give two entries, so from here on an entry index is a group and not a record.
    ASSERT_EQ(shown->entries().size(), 2u);
    EXPECT_EQ(enterPromptUtf8(shown->entries()[0]), "Group #1");
    EXPECT_EQ(enterPromptUtf8(shown->entries()[1]), "Group #2");
    EXPECT_EQ(enterPromptUtf8(shown->panel().promptText()), "Select a group parameter field which has a True value.");
    // The non-exclusive group: Large added to the values list becomes true alone.
    Panel::Failure failure;
    ASSERT_TRUE(shown->select(1, failure));
    EXPECT_EQ(enterPromptUtf8(shown->panel().valuesHeader()), "Boolean parameters with True value");
    // Position 0 is the discrete entry and item 1 the second member of the group, Large.
    shown->panel().chooseDropItem(0, 1);
    ASSERT_TRUE(shown->panel().addDiscrete(true, failure));
    ASSERT_TRUE(shown->panel().addDiscrete(true, failure)) << "the same member twice";
    EXPECT_EQ(shown->panel().values().size(), 1u);
    // OK takes in the shown group and also completes the other one, whose values were not touched.
    // The records change at copyBack.
    ASSERT_TRUE(shown->ok(failure));
    shown->copyBack(m_pointers);
    EXPECT_EQ(enterPromptValues(*m_records[0]), "True") << "the untouched exclusive group's first member";
    // An exclusive group needs one true member, so Red gets it and Blue is False. The open group
    // has no such rule: Small is False because it was not added.
    EXPECT_EQ(enterPromptValues(*m_records[1]), "False");
    EXPECT_EQ(enterPromptValues(*m_records[2]), "False");
    EXPECT_EQ(enterPromptValues(*m_records[3]), "True");
}

TEST_F(VEnterPromptingVarValueModelTest, ParametersGivenByTheHostAreNeitherListedNorChangedAndOrderIsKept)
{
    RDPromptingVarFieldDefinition* first = parameter(u"First", 6);
    RDPromptingVarFieldDefinition* given = parameter(u"Given", 6);
    RDPromptingVarFieldDefinition* last = parameter(u"Last", 11);
    // This marks the parameter as given by the host. Its record still goes to the model along with
    // the others, but gets no entry.
    given->setPromptingWord(1);
    first->addDefaultValue(enterPromptNumber(4), u"four");
    last->addDefaultValue(enterPromptText(u"z"), u"");
    record(first);
    DSPromptingVarValue* kept = record(given);
    PromptValue held = enterPromptNumber(99);
    // The value must be in the record before the model is built; setValue returns 0 on success.
    // The 99 differs from the defaults, so an overwrite would show.
    ASSERT_EQ(kept->setValue(&held), 0u);
    record(last);
    std::unique_ptr<VEnterPromptingVarValueModel> shown = model();
    // The given parameter sits between the two listed ones, so entry 1 is record 2. A mix-up of
    // the two numberings would put "z" into the wrong record.
    ASSERT_EQ(shown->entries().size(), 2u);
    EXPECT_EQ(enterPromptUtf8(shown->entries()[0]), "First");
    EXPECT_EQ(enterPromptUtf8(shown->entries()[1]), "Last");
    // The default shown as value and description, chosen at the start.
    ASSERT_EQ(shown->panel().dropItems().size(), 1u);
    EXPECT_EQ(enterPromptUtf8(shown->panel().dropItems()[0].shown), "4.00 - four");
    Panel::Failure failure;
    // Last was not selected, so its value can come just from the completion that OK does for
    // parameters that were not shown.
    ASSERT_TRUE(shown->ok(failure)) << failure.text.ToUtf8();
    shown->copyBack(m_pointers);
    EXPECT_EQ(enterPromptValues(*m_records[0]), "4.00");
    EXPECT_EQ(enterPromptValues(*m_records[1]), "99.00");
    EXPECT_EQ(enterPromptValues(*m_records[2]), "z") << "the untouched parameter's first default";
}

TEST_F(VEnterPromptingVarValueModelTest, OkCompletesFromTodayWithinTheLimitsAndResetGivesTheFirstDefaults)
{
    RDPromptingVarFieldDefinition* since = parameter(u"Since", 9);
    RDPromptingVarFieldDefinition* until = parameter(u"Until", 9);
    RDPromptingVarFieldDefinition* flag = parameter(u"Flag", 8);
    RDPromptingVarFieldDefinition* rate = parameter(u"Rate", 6);
    const int32_t limit = DateToDayNumber(2020, 1, 31);
    until->setRangeLimit(1, 0, 0);
    // One of the eight limits is set, the maximum of 31 January 2020. The model's today, 17 May
    // 2026, lies past it, so completion has to fall back to the limit.
    until->setLimits({-1, limit, -1, -1, -1, -1, -1, -1});
    rate->addDefaultValue(enterPromptNumber(1.5), u"");
    rate->addDefaultValue(enterPromptNumber(2.5), u"");
    for (RDPromptingVarFieldDefinition* field : {since, until, flag, rate})
        record(field);
    std::unique_ptr<VEnterPromptingVarValueModel> shown = model();
    // The shown date parameter's entry holds today as the pickers give it.
    EXPECT_FALSE(shown->panel().m_text[0].IsEmpty());
    Panel::Failure failure;
    ASSERT_TRUE(shown->ok(failure)) << failure.text.ToUtf8();
    shown->copyBack(m_pointers);
    // The expected dates go through PromptValueText too, so the test does not depend on how a date
    // is written.
    PromptValue today;
    today.isNull = false;
    today.integer = m_today;
    PromptValue clamped = today;
    clamped.integer = limit;
    EXPECT_EQ(enterPromptValues(*m_records[0]), PromptValueText(9, today).ToUtf8());
    EXPECT_EQ(enterPromptValues(*m_records[1]), PromptValueText(9, clamped).ToUtf8()) << "today past the maximum";
    EXPECT_EQ(enterPromptValues(*m_records[2]), "False");
    // Of the two defaults, 1.5 and 2.5, the one added first is taken.
    EXPECT_EQ(enterPromptValues(*m_records[3]), "1.50");

    PromptValue other = enterPromptNumber(7);
    // Replaces the 1.50 left by the first OK, so that the default seen after Reset cannot be a
    // leftover.
    ASSERT_EQ(m_records[3]->setValue(&other), 0u);
    std::unique_ptr<VEnterPromptingVarValueModel> again = model();
    ASSERT_TRUE(again->select(3, failure));
    again->reset();
    EXPECT_EQ(enterPromptUtf8(again->panel().positionText(0)), "1.50") << "Reset shows the first default again";
    EXPECT_EQ(enterPromptValues(*again->copies()[3]), "1.50");
    // Since held today after the first OK and was not the shown parameter when reset ran. Its
    // empty copy proves that Reset reaches beyond the shown panel and does not complete from
    // today.
    EXPECT_EQ(enterPromptValues(*again->copies()[0]), "") << "no default: no value";
}

TEST_F(VEnterPromptingVarValueModelTest, RefusalsKeepTheDialogOpenWithTheirMessages)
{
    RDPromptingVarFieldDefinition* code = parameter(u"Code", 11);
    ASSERT_TRUE(code->setEditMask(u"000"));
    RDPromptingVarFieldDefinition* span = parameter(u"Span", 6);
    span->setDiscreteOrRangeKind(0, 1, 0);
    record(code);
    record(span);
    std::unique_ptr<VEnterPromptingVarValueModel> shown = model();
    Panel::Failure failure;
    // A masked string without a value: OK is refused.
    ASSERT_TRUE(shown->select(1, failure));
    // Code was left empty and select still let it go. A missing value is refused at OK, not when
    // moving to another parameter.
    shown->panel().setEntryText(1, u"1");
    shown->panel().setEntryText(2, u"2");
    // Span's 1 and 2 are taken into its copy before OK fails on Code, which then becomes the
    // selection. The last check of this test relies on that stored range.
    EXPECT_FALSE(shown->ok(failure));
    EXPECT_EQ(shown->getSelection(), 0) << "the failing parameter is shown";
    EXPECT_EQ(enterPromptUtf8(failure.text), "You must enter a value for this field.");
    EXPECT_EQ(enterPromptUtf8(failure.caption), "Insert Parameter Field");
    // A wrong character of the mask is refused at its position.
    shown->panel().setEntryText(0, u"1x3");
    // Selecting another entry first commits the shown one. That commit fails on the mask, so the
    // selection stays at 0.
    EXPECT_FALSE(shown->select(1, failure));
    EXPECT_EQ(shown->getSelection(), 0);
    EXPECT_EQ(enterPromptUtf8(failure.text), "This character should be a digit.");
    // Positions count from zero: in "1x3" the x is at 1.
    EXPECT_EQ(failure.errorPosition, 1);
    // A start above the end.
    shown->panel().setEntryText(0, u"123");
    ASSERT_TRUE(shown->select(1, failure));
    shown->panel().setEntryText(1, u"9");
    shown->panel().setEntryText(2, u"5");
    EXPECT_FALSE(shown->ok(failure));
    EXPECT_EQ(enterPromptUtf8(failure.text), "The minimum cannot be larger than the maximum.");
    EXPECT_EQ(enterPromptUtf8(failure.caption), "Enter Parameter Values");
    // The failure also names the entry at fault, here the start, along with its text and caption.
    EXPECT_EQ(failure.position, Panel::StartPosition);
    // The copy still holds the range from the first OK, so a failed commit of 9 to 5 neither
    // clears nor partly overwrites it.
    EXPECT_EQ(enterPromptValues(*shown->copies()[1]), "[1.00,2.00]3") << "the refused range changed nothing";
}

TEST_F(VEnterPromptingVarValueModelTest, TheRangeEntriesOfTheValuesList)
{
    RDPromptingVarFieldDefinition* span = parameter(u"Span", 11);
    span->setDiscreteOrRangeKind(0, 1, 0);
    span->setEnableMultipleValues(1);
    record(span);
    std::unique_ptr<VEnterPromptingVarValueModel> shown = model();
    Panel& panel = shown->panel();
    Panel::Failure failure;
    panel.setTabStop(40);
    struct Case {
        const char16_t* start;
        const char16_t* end;
        bool noLower;
        bool noUpper;
        const char* shown;
    } const cases[] = {
        {u"a", u"b", false, false, "[a\tb]"},
        {u"", u"m", true, false, "(\tm]"},
        {u"m", u"", false, true, "[m\t)"},
        // Past the tab stop (10 characters in 40 dialog units) a side keeps 16 - 4 - 24 / 4 characters and "...".
        {u"a", u"abcdefghijklmnop", false, false, "[a\tabcdef...]"},
    };
    for (const Case& c : cases) {
        // The lower bound goes first because setting No lower bound clears No upper bound. In the
        // other order a row's upper setting could be lost.
        panel.setNoLowerBound(c.noLower);
        panel.setNoUpperBound(c.noUpper);
        if (!c.noLower && !c.noUpper) {
            panel.setNoLowerBound(false);
            panel.setNoUpperBound(false);
        }
        panel.setEntryText(1, CString(c.start));
        panel.setEntryText(2, CString(c.end));
        ASSERT_TRUE(panel.addRange(true, failure)) << failure.text.ToUtf8();
        // The entry just added is the selected one. In the last row 16 - 4 - 6 leaves six
        // characters, "abcdef", before the dots, while the one-character start stays whole.
        EXPECT_EQ(enterPromptUtf8(panel.values()[static_cast<size_t>(panel.m_valueSelection)].text), c.shown);
    }
    EXPECT_EQ(panel.values().size(), 4u);
    // The same range again selects the existing entry.
    panel.setNoUpperBound(false);
    panel.setEntryText(1, u"a");
    panel.setEntryText(2, u"b");
    ASSERT_TRUE(panel.addRange(true, failure));
    EXPECT_EQ(panel.values().size(), 4u);
    // Index 0 is the first row's [a,b], so the selection moved back from the last entry added.
    EXPECT_EQ(panel.m_valueSelection, 0);
    // A tab stop narrower than the ellipsis keeps nothing of the side.
    panel.setTabStop(0);
    // Built by hand to test the text alone; it is not added to the list. Even the single character
    // "d" gives way to the dots at tab stop 0.
    Panel::RangeRecord narrow{u"abc", u"d", true, true, false, false};
    EXPECT_EQ(enterPromptUtf8(panel.rangeText(narrow)), "[...\t...]");
    ASSERT_TRUE(panel.commit(failure));
    // The shortened text is for display: the last range commits in full. An open side repeats the
    // other bound, so "(m]" is [m,m] with 9, 8 for no lower bound plus 1, and "[m)" is [m,m] with
    // 6.
    EXPECT_EQ(enterPromptValues(*panel.record()), "[a,b]3 [m,m]9 [m,m]6 [a,abcdefghijklmnop]3");
}

TEST_F(VEnterPromptingVarValueModelTest, TheLayoutFollowsTheParametersOptions)
{
    RDPromptingVarFieldDefinition* moment = parameter(u"Moment", 15);
    RDPromptingVarFieldDefinition* either = parameter(u"Either", 6);
    either->setDiscreteOrRangeKind(0, 0, 1);
    either->setEnableMultipleValues(1);
    RDPromptingVarFieldDefinition* report = parameter(u"Report", 6);
    report->setEnableNullValue(1);
    RDPromptingVarFieldDefinition* procedure = parameter(u"Proc", 6);
    procedure->setParameterType(RDPromptingVarFieldDefinition::StoredProcedureParameter);
    procedure->setEnableNullValue(1);
    for (RDPromptingVarFieldDefinition* field : {moment, either, report, procedure})
        record(field);
    std::unique_ptr<VEnterPromptingVarValueModel> shown = model();
    // The layout is a copy of the state at this moment, so the test asks for it again after a
    // change of selection or bounds.
    Panel::Layout layout = shown->panel().layout();
    EXPECT_TRUE(layout.datePicker && layout.timePicker) << "a date-time shows both pickers";
    EXPECT_FALSE(layout.range);
    Panel::Failure failure;
    ASSERT_TRUE(shown->select(1, failure));
    Panel& panel = shown->panel();
    layout = panel.layout();
    // Either accepts single values and ranges and allows several, so both kinds of entry, the
    // values list and the Add button for ranges appear together.
    EXPECT_TRUE(layout.discrete && layout.range && layout.values && layout.separator && layout.addRange);
    EXPECT_FALSE(layout.datePicker || layout.timePicker || layout.setNull);
    EXPECT_EQ(enterPromptUtf8(panel.valuesHeader()), "Value/Start\t\t\tEnd");
    // No lower bound clears and disables No upper bound and the start.
    panel.setNoUpperBound(true);
    // No upper bound was set just before, so the checks below show that it is cleared here and not
    // merely off from the start.
    panel.setNoLowerBound(true);
    layout = panel.layout();
    EXPECT_FALSE(panel.m_noUpperBound);
    EXPECT_FALSE(layout.noUpperEnabled);
    EXPECT_FALSE(layout.startEnabled);
    EXPECT_FALSE(panel.m_startIncluded);
    // Taking No lower bound back includes the start again and re-enables the No upper bound box.
    panel.setNoLowerBound(false);
    EXPECT_TRUE(panel.m_startIncluded);
    EXPECT_TRUE(panel.layout().noUpperEnabled);
    // The same discrete value twice is one entry.
    panel.setEntryText(0, u"5");
    ASSERT_TRUE(panel.addDiscrete(true, failure));
    panel.setEntryText(0, u"5");
    ASSERT_TRUE(panel.addDiscrete(true, failure));
    EXPECT_EQ(panel.values().size(), 1u);
    EXPECT_TRUE(panel.layout().removeEnabled);
    // Set-to-NULL only for a stored-procedure parameter that allows null; setting it empties the list.
    ASSERT_TRUE(shown->select(2, failure));
    // Report allows null as well, but it is not a stored-procedure parameter, so the option stays
    // hidden.
    EXPECT_FALSE(shown->panel().layout().setNull);
    ASSERT_TRUE(shown->select(3, failure));
    EXPECT_TRUE(shown->panel().layout().setNull);
    shown->panel().setNullValue(true);
    EXPECT_FALSE(shown->panel().layout().discreteEnabled);
    // Entering text works although the discrete entry is shown as disabled under Set-to-NULL, and
    // it is what takes the panel out of that state.
    shown->panel().setEntryText(0, u"4");
    EXPECT_FALSE(shown->panel().m_setNull) << "typing clears Set-to-NULL";
}

TEST_F(VEnterPromptingVarValueModelTest, ASubreportsParameterIsListedWithTheSubreportsName)
{
    auto* sub = static_cast<RDReportDocument*>(m_report.document->createSubDocument(1));
    ASSERT_NE(sub, nullptr);
    // The name has to be set before the model is built, as the entry text is made from it.
    sub->setSubreportName(u"Details");
    auto* definition = new RDReportDefinition(sub);
    sub->setReportDefinition(definition);
    // The subreport needs its own definition and field manager, linked to each other, so that a
    // field can be traced back to the document that carries the name.
    auto* subFields = new RDFieldManager(definition);
    definition->setFieldManager(subFields);
    // Made directly because the fixture's parameter would add the field to the main report. Its id
    // 1400 stays clear of those handed out from 1300.
    auto* inner = new RDPromptingVarFieldDefinition(subFields, u"Region", 1400, 11);
    ASSERT_TRUE(subFields->addField(inner));
    record(parameter(u"Year", 6));
    record(inner);
    std::unique_ptr<VEnterPromptingVarValueModel> shown = model();
    ASSERT_EQ(shown->entries().size(), 2u);
    EXPECT_EQ(enterPromptUtf8(shown->entries()[0]), "Year");
    // The main report's Year is listed by its bare name; a subreport's parameter gets the
    // subreport's name in brackets after its own.
    EXPECT_EQ(enterPromptUtf8(shown->entries()[1]), "Region (Details)");
    EXPECT_EQ(enterPromptUtf8(VEnterPromptingVarValueModel::caption()), "Enter Parameter Values");
}

} // namespace
