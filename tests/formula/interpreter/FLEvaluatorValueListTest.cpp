// Multi-valued and range parameters read as lists: their values become an
// array, their ranges are built as opMakeRange builds them, null values stop
// the formula or become defaults, the previous and next records have lists
// of their own, IsNull asks whether the list is empty, and no fused
// instruction reads such a field as a single value.
#include "formula/interpreter/FLEvaluator.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/values/FLEvalValueList.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"

#include <functional>

using namespace evaltest;

namespace {

// Fields holding lists are pushed, tested for null and combined with other operands, and the
// outcome is checked on the stack or in the result slot. A test fills a list through listOf(),
// then calls run(), which leaves the value on the stack and gives its literal, or evaluate(),
// which fills the slot. The parameters cover several values, a single range and several ranges.
// Two evaluators share the same field values and catalog, one of them with instruction fusion
// switched off for comparison. m_fields counts reads of single values, so a count of 0 shows that
// no list was read that way.
class FLEvaluatorValueListTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(m_evaluator.initialize());
        ASSERT_TRUE(m_plainEvaluator.initialize());
        // m_evaluator keeps fusion on, so code run on both shows whether fused and plain
        // instructions agree.
        m_plainEvaluator.setInstructionFusion(false);
        m_numbers = addParameter(u"Numbers", RDFieldDefinition::NumberType, true, false);
        m_names = addParameter(u"Names", RDFieldDefinition::StringType, true, false);
        m_span = addParameter(u"Span", RDFieldDefinition::NumberType, false, true);
        m_spans = addParameter(u"Spans", RDFieldDefinition::NumberType, true, true);
    }

    // The pair of several and ranges decides what a push gives: an array, a range or an array of
    // ranges. m_nextNumber gives each parameter a number of its own. The new field is handed to
    // m_report.fields and the fixture keeps a plain pointer to it. EXPECT_TRUE is used because a
    // fatal check cannot stand in a function that returns a value.
    RDPromptingVarFieldDefinition* addParameter(const char16_t* name, int32_t type, bool several, bool ranges)
    {
        auto* made = new RDPromptingVarFieldDefinition(m_report.fields, name, m_nextNumber++, type);
        EXPECT_TRUE(m_report.fields->addField(made));
        made->setEnableMultipleValues(several ? 1 : 0);
        made->setDiscreteOrRangeKind(ranges ? 0 : 1, ranges ? 1 : 0, 0);
        return made;
    }
    // Gives the list the evaluator will read for that field and record, so filling it is all a
    // test has to do. A list that does not exist yet is made by the call, which
    // IsNullIsTrueForAnEmptyList uses to tell no list from an empty one.
    FLEvalValueList& listOf(RDFieldDefinitionInterface* field, FieldValues::Record record = FieldValues::CurrentRecord)
    {
        return m_fields.listOf(field, record);
    }
    // Returns nothing so that it can use fatal checks; a failed one ends this helper and not the
    // test that called it.
    static void addNumbers(FLEvalValueList& list, std::initializer_list<double> units)
    {
        for (double value : units)
            ASSERT_EQ(list.addValue(numberValue(value)), 0u);
    }
    static void addNumberRange(FLEvalValueList& list, double lower, double upper, uint8_t flags)
    {
        ASSERT_EQ(list.addRange(numberValue(lower), numberValue(upper), flags), 0u);
    }
    // Runs `code`, which leaves one value, and gives that value's literal
    // (empty when the run fails or stops).
    uint32_t run(const Code& code, CString& literal, const FLEvalValue** value = nullptr)
    {
        m_formula.code = code.bytes();
        // runCode and not evaluateFormula, so that the value stays on the stack, where its kind,
        // its element kinds and its span can be looked at.
        const uint32_t status = m_evaluator.runCode(m_formula, m_formula.code, false, 1);
        literal = status == 0 && m_evaluator.getTop() == 0 ? valueToLiteral(m_evaluator.valueAt(0)) : CString();
        // The pointer leads into the evaluator's own stack, so it has to be used before the
        // evaluator runs again. It depends on the stack alone, not on the status.
        if (value)
            *value = m_evaluator.getTop() == 0 ? m_evaluator.valueAt(0) : nullptr;
        return status;
    }
    uint32_t evaluate(const Code& code)
    {
        m_formula.code = code.bytes();
        return m_evaluator.evaluateFormula(m_formula, false);
    }

    reporttest::TestReport m_report;
    // Field values and catalog are declared before the two evaluators that hold their addresses,
    // so they are destroyed after them.
    FieldValues m_fields;
    TestCatalog m_catalog;
    FLEvaluator m_evaluator{&m_fields, &m_catalog};
    FLEvaluator m_plainEvaluator{&m_fields, &m_catalog};
    TestFormula m_formula;
    uint16_t m_nextNumber = 1;
    RDPromptingVarFieldDefinition* m_numbers = nullptr;
    RDPromptingVarFieldDefinition* m_names = nullptr;
    RDPromptingVarFieldDefinition* m_span = nullptr;
    RDPromptingVarFieldDefinition* m_spans = nullptr;
};

TEST_F(FLEvaluatorValueListTest, AListBecomesAnArrayOrARangeOfTheFieldsType)
{
    using namespace FLRangeFlag;
    const struct {
        const char* name;
        RDFieldDefinitionInterface* field;
        std::function<void(FLEvalValueList&)> fill;
        // An underscore marks a bound that is not included: "1 _to 5" leaves out the 1, and
        // "upfrom_1" starts above 1.
        const char16_t* literal;
        uint32_t kind;
        // Of the array's elements, or of the range's bounds.
        uint32_t elementKind;
        // 0 unless the elements are ranges themselves. A single range already has the kind of its
        // bounds in elementKind, so this stays 0 for it.
        uint32_t elementRangeKind;
    } cases[] = {
        {"numbers", m_numbers, [](FLEvalValueList& list) { addNumbers(list, {1, 2.5, 3}); }, u"[1, 2.5, 3]",
         FLEvalKind::Array, FLEvalKind::Number, 0},
        {"strings", m_names,
         [](FLEvalValueList& list) {
             ASSERT_EQ(list.addValue(stringValue(u"a")), 0u);
             ASSERT_EQ(list.addValue(stringValue(u"b c")), 0u);
         },
         u"[\"a\", \"b c\"]", FLEvalKind::Array, FLEvalKind::String, 0},
        {"no values: an empty array", m_numbers, [](FLEvalValueList&) {}, u"[]", FLEvalKind::Array,
         FLEvalKind::Number, 0},
        {"a range with both bounds", m_span, [](FLEvalValueList& list) { addNumberRange(list, 1, 5, Closed); },
         u"1 to 5", FLEvalKind::Range, FLEvalKind::Number, 0},
        {"a range without its lower bound", m_span,
         [](FLEvalValueList& list) { addNumberRange(list, 1, 5, NoLowerBound | UpperIncluded); }, u"upto5",
         FLEvalKind::Range, FLEvalKind::Number, 0},
        {"a range without its upper bound", m_span,
         [](FLEvalValueList& list) { addNumberRange(list, 1, 5, NoUpperBound); }, u"upfrom_1", FLEvalKind::Range,
         FLEvalKind::Number, 0},
        {"the included bits kept", m_span, [](FLEvalValueList& list) { addNumberRange(list, 1, 5, UpperIncluded); },
         u"1 _to 5", FLEvalKind::Range, FLEvalKind::Number, 0},
        {"an absent bound is not read", m_span,
         [](FLEvalValueList& list) {
             // The lower bound is a text in a range of numbers and would fail as a bound of
             // another kind if it were looked at. The NoLowerBound bit keeps it out.
             ASSERT_EQ(list.addRange(stringValue(u"never read"), numberValue(5), NoLowerBound | Closed), 0u);
         },
         u"upto5", FLEvalKind::Range, FLEvalKind::Number, 0},
        {"ranges: an array of ranges", m_spans,
         [](FLEvalValueList& list) {
             addNumberRange(list, 1, 2, Closed);
             // The missing upper bound is no null value here, because NoUpperBound says there is
             // none. Without that bit, a null bound would stop the formula.
             ASSERT_EQ(list.addRange(numberValue(7), nullptr, NoUpperBound | LowerIncluded), 0u);
         },
         u"[1 to 2, upfrom7]", FLEvalKind::Array, FLEvalKind::Range, FLEvalKind::Number},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share a field, so what the case before put into its list has to go first.
        listOf(c.field).removeAll();
        c.fill(listOf(c.field));
        Code code;
        code.op(opPushField, 2, 9).ref(c.field).op(opEnd);
        CString literal;
        const FLEvalValue* value = nullptr;
        ASSERT_EQ(run(code, literal, &value), 0u);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(literal.ToUtf8(), CString(c.literal).ToUtf8());
        EXPECT_EQ(value->kind, c.kind);
        EXPECT_EQ(value->elementKind, c.elementKind);
        EXPECT_EQ(value->elementRangeKind, c.elementRangeKind);
        EXPECT_EQ(value->start, 2u) << "the push's span";
        EXPECT_EQ(value->end, 9u);
    }
    // Covers all the cases at once: the count would have gone up if any of the pushes had asked
    // for a single value.
    EXPECT_EQ(m_fields.reads, 0) << "no single value is read";
}

TEST_F(FLEvaluatorValueListTest, ListsThatTheFieldCannotHaveAndFailingReadsAreErrors)
{
    using namespace FLRangeFlag;
    const struct {
        const char* name;
        RDFieldDefinitionInterface* field;
        std::function<void(FLEvalValueList&)> fill;
        // What m_fields answers to the read. With 0 the read succeeds, so the error has to come
        // from the evaluator's own check of the list.
        uint32_t status;
        uint32_t expected;
    } cases[] = {
        {"a range with neither bound", m_span,
         [](FLEvalValueList& list) { addNumberRange(list, 1, 5, NoLowerBound | NoUpperBound); }, 0,
         FormulaError::BadFormulaCode},
        {"bounds of two kinds", m_span,
         [](FLEvalValueList& list) { ASSERT_EQ(list.addRange(numberValue(1), stringValue(u"z"), Closed), 0u); }, 0,
         FormulaError::BadFormulaCode},
        {"two ranges for a single range", m_span,
         [](FLEvalValueList& list) {
             // The list accepts both ranges, just as it accepts the wrong kinds in other cases.
             // That they do not suit the field is found when the list is pushed.
             addNumberRange(list, 1, 2, Closed);
             addNumberRange(list, 3, 4, Closed);
         },
         0, FormulaError::BadFormulaCode},
        {"values for a range field", m_span, [](FLEvalValueList& list) { addNumbers(list, {1, 2}); }, 0,
         FormulaError::BadFormulaCode},
        {"ranges for a field of values", m_numbers,
         [](FLEvalValueList& list) { addNumberRange(list, 1, 2, Closed); }, 0, FormulaError::BadFormulaCode},
        {"a value of another kind than the field's", m_numbers,
         [](FLEvalValueList& list) { ASSERT_EQ(list.addValue(stringValue(u"x")), 0u); }, 0,
         FormulaError::BadFormulaCode},
        {"the interface's status", m_numbers, [](FLEvalValueList& list) { addNumbers(list, {1}); }, 31811, 31811},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listOf(c.field).removeAll();
        c.fill(listOf(c.field));
        // Set in each case, so that a failing status could not carry over into the next one.
        m_fields.status = c.status;
        Code code;
        code.op(opPushField).ref(c.field).op(opEnd);
        CString literal;
        EXPECT_EQ(run(code, literal), c.expected);
        EXPECT_EQ(reporttest::currentErrorCode(), c.expected) << "recorded";
    }
}

TEST_F(FLEvaluatorValueListTest, ANullValueStopsTheFormulaUnlessNullsBecomeDefaults)
{
    ASSERT_EQ(listOf(m_numbers).addValue(numberValue(4)), 0u);
    // The null is an element like the 4 before it and has position 2, the one the formula asks
    // for.
    ASSERT_EQ(listOf(m_numbers).addValue(nullptr), 0u);
    // {?Numbers}[2] + 1
    Code element;
    element.op(opPushField).ref(m_numbers).number(2).op(opArrayElement).number(1).op(opAddNumber).op(opEnd);
    ASSERT_EQ(evaluate(element), 0u);
    EXPECT_FALSE(m_formula.result.hasValue()) << "a null value stops the formula";
    m_formula.nullsToDefaults = true;
    ASSERT_EQ(evaluate(element), 0u);
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 1) << "the null value is the number 0";

    // 3 in {?Span}, the range's lower bound null.
    ASSERT_EQ(listOf(m_span).addRange(nullptr, numberValue(5), FLRangeFlag::Closed), 0u);
    // The range just added is flagged Closed, so its lower bound exists and is null. That differs
    // from NoLowerBound, with which the range would simply be open below.
    Code within;
    within.number(3).op(opPushField).ref(m_span).op(opInNumberRange).op(opEnd);
    m_formula.nullsToDefaults = false;
    ASSERT_EQ(evaluate(within), 0u);
    EXPECT_FALSE(m_formula.result.hasValue()) << "a null bound stops the formula";
    m_formula.nullsToDefaults = true;
    CString literal;
    // Pushes the range alone, so that run() can show the bounds it was built with; the formula
    // above gives no more than true or false.
    Code span;
    span.op(opPushField).ref(m_span).op(opEnd);
    ASSERT_EQ(run(span, literal), 0u);
    EXPECT_EQ(literal, u"0 to 5") << "the null bound is the number 0";

    // A single range without a value is null, its default a range of defaults.
    listOf(m_span).removeAll();
    // For a field with a single range, an empty list means there is no value, while a field of
    // several values gives the empty array []. nullsToDefaults is still on, so both bounds become
    // 0.
    ASSERT_EQ(run(span, literal), 0u);
    EXPECT_EQ(literal, u"0 to 0");
    m_formula.nullsToDefaults = false;
    ASSERT_EQ(evaluate(within), 0u);
    EXPECT_FALSE(m_formula.result.hasValue());
}

TEST_F(FLEvaluatorValueListTest, ThePreviousAndNextFormsReadTheirRecordsLists)
{
    // The three lists differ in length and in values, so a push that read the wrong record's list
    // would show in the literal.
    addNumbers(listOf(m_numbers, FieldValues::PreviousRecord), {1});
    addNumbers(listOf(m_numbers, FieldValues::CurrentRecord), {2, 3});
    addNumbers(listOf(m_numbers, FieldValues::NextRecord), {4, 5, 6});
    const struct {
        FLOpcode push;
        FLOpcode isNull;
        const char16_t* literal;
    } cases[] = {
        {opPushPreviousField, opPreviousIsNull, u"[1]"},
        {opPushField, opIsNull, u"[2, 3]"},
        {opPushNextField, opNextIsNull, u"[4, 5, 6]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.literal).ToUtf8());
        Code code;
        code.op(c.push).ref(m_numbers).op(opEnd);
        CString literal;
        ASSERT_EQ(run(code, literal), 0u);
        EXPECT_EQ(literal, c.literal);
    }
    EXPECT_EQ(m_fields.reads, 0);
}

TEST_F(FLEvaluatorValueListTest, IsNullIsTrueForAnEmptyList)
{
    const FieldValues::Record records[] = {FieldValues::PreviousRecord, FieldValues::CurrentRecord,
                                           FieldValues::NextRecord};
    // Runs parallel to records: entry r of both arrays belongs to the same record.
    const FLOpcode tests[] = {opPreviousIsNull, opIsNull, opNextIsNull};
    for (size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        Code code;
        code.op(tests[r]).ref(m_spans).op(opEnd);
        bool isNull = false;
        // No list has been made for record r yet: the first listOf() call for it comes after this
        // evaluation.
        ASSERT_EQ(evaluate(code), 0u);
        ASSERT_TRUE(m_formula.result.readBoolean(isNull));
        EXPECT_TRUE(isNull) << "no list at all";

        listOf(m_spans, records[r]).removeAll();
        ASSERT_EQ(evaluate(code), 0u);
        ASSERT_TRUE(m_formula.result.readBoolean(isNull));
        EXPECT_TRUE(isNull) << "an empty list";

        addNumberRange(listOf(m_spans, records[r]), 1, 2, FLRangeFlag::Closed);
        ASSERT_EQ(evaluate(code), 0u);
        ASSERT_TRUE(m_formula.result.readBoolean(isNull));
        EXPECT_FALSE(isNull) << "a list with a range";
        // The other records' lists are not asked.
        for (size_t other = 0; other < 3; ++other) {
            // The other two lists are either not made yet or were emptied at the end of an earlier
            // pass, so their tests must still give true while record r has a range.
            if (other == r)
                continue;
            Code otherTest;
            otherTest.op(tests[other]).ref(m_spans).op(opEnd);
            ASSERT_EQ(evaluate(otherTest), 0u);
            ASSERT_TRUE(m_formula.result.readBoolean(isNull));
            EXPECT_TRUE(isNull);
        }
        // Empties the list again, because later passes expect the test of this record to be true.
        listOf(m_spans, records[r]).removeAll();
    }
    // The lists are all empty by now, so a failed read that went unnoticed would come out as true
    // with status 0 instead of 31811.
    m_fields.status = 31811;
    Code code;
    code.op(opIsNull).ref(m_spans).op(opEnd);
    EXPECT_EQ(evaluate(code), 31811u) << "a failing read is raised";
    EXPECT_EQ(m_fields.reads, 0);
}

TEST_F(FLEvaluatorValueListTest, AListLongerThanTheStacksRoomIsTooComplex)
{
    // The stack holds 1010 values; an array holds at most 1000 elements.
    const struct {
        // Each list value takes a place on the stack before the array is made of them. 1000 above
        // 10 fill the 1010 places exactly and 1000 above 11 are one too many. 1011 fail on the
        // stack before the array's own limit counts, while 1005 fit the stack but not an array.
        uint16_t values;
        uint16_t below;
        uint32_t expected;
    } cases[] = {
        {1000, 10, 0},
        {1000, 11, FormulaError::TooComplex},
        {1011, 0, FormulaError::TooComplex},
        {1005, 0, FormulaError::ArrayDimensionOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values << " values above " << c.below);
        FLEvalValueList& list = listOf(m_numbers);
        list.removeAll();
        for (uint16_t i = 0; i < c.values; ++i)
            ASSERT_EQ(list.addValue(numberValue(i)), 0u);
        Code code;
        for (uint16_t i = 0; i < c.below; ++i)
            code.number(i);
        code.op(opPushField).ref(m_numbers).op(opEnd);
        m_formula.code = code.bytes();
        // The finished array counts as one value however long it is, so the code leaves the
        // numbers below it and the array: 10 + 1 = 11 in the first case.
        EXPECT_EQ(m_evaluator.runCode(m_formula, m_formula.code, false, static_cast<uint16_t>(c.below + 1)),
                  c.expected);
        if (c.expected == 0) {
            ASSERT_NE(m_evaluator.valueAt(0), nullptr);
            EXPECT_EQ(m_evaluator.valueAt(0)->count, c.values);
        }
    }
}

TEST_F(FLEvaluatorValueListTest, AListFieldIsNeverReadAsASingleValueByFusedInstructions)
{
    // Shapes the decoder fuses for single-valued fields. Each list field
    // also has a single value, which a fused instruction would read.
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    m_fields.setNumber(amount, 10);
    // 41 is the value a wrong read would use: {?Numbers} + 1 would then give 42 and {?Span} = 41
    // would be true, where the lists give an error.
    m_fields.setNumber(m_numbers, 41);
    m_fields.setNumber(m_span, 41);
    addNumbers(listOf(m_numbers), {1, 2});
    addNumberRange(listOf(m_span), 1, 5, FLRangeFlag::Closed);
    const struct {
        const char* name;
        std::function<void(Code&)> write;
        uint32_t expected;
        // Compared just for the cases that expect status 0.
        double result;
    } cases[] = {
        {"{?Numbers}[2] + 1",
         [&](Code& c) { c.op(opPushField).ref(m_numbers).number(2).op(opArrayElement).number(1).op(opAddNumber); }, 0,
         3},
        {"{?Numbers} + 1, the array no amount",
         [&](Code& c) { c.op(opPushField).ref(m_numbers).number(1).op(opAddNumber); }, FormulaError::BadFormulaCode,
         0},
        {"{Amount} * {?Numbers}",
         [&](Code& c) { c.op(opPushField).ref(amount).op(opPushField).ref(m_numbers).op(opMultiplyNumber); },
         FormulaError::BadFormulaCode, 0},
        {"{?Span} = 41, the range no amount",
         [&](Code& c) { c.op(opPushField).ref(m_span).number(41).op(opEqualNumber); }, FormulaError::BadFormulaCode,
         0},
        {"{Amount} * 2 + {?Numbers}[1]",
         [&](Code& c) {
             // 10 * 2 + 1 = 21. A product of a single-valued field stands beside an element of a
             // list, so fusing the one must not reach into the other.
             c.op(opPushField).ref(amount).number(2).op(opMultiplyNumber);
             c.op(opPushField).ref(m_numbers).number(1).op(opArrayElement).op(opAddNumber);
         },
         0, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Code code;
        c.write(code);
        code.op(opEnd);
        m_formula.code = code.bytes();
        // Both evaluators run the same bytes and must agree on the status as well as on the
        // number, so fusion changes neither a result nor an error.
        for (FLEvaluator* evaluator : {&m_evaluator, &m_plainEvaluator}) {
            EXPECT_EQ(evaluator->evaluateFormula(m_formula, false), c.expected)
                << (evaluator == &m_plainEvaluator ? "plain" : "fused");
            if (c.expected == 0) {
                EXPECT_DOUBLE_EQ(resultNumber(m_formula), c.result);
            }
        }
    }
}

} // namespace
