// The selection objects a tree hands to the engine, recorded by a factory
// double: the term types, the engine operators, and the values as one
// VARIANT, an array of VARIANTs (0x200C) or range objects.
#include "data/ranges/FieldRangeTree.h"

#include "platform/com/SafeArray.h"
#include "tests/data/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A dispatch object that stands for one term, field or range.
class Token : public IDispatch {
public:
    explicit Token(std::string name) : text(std::move(name)) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    std::string text;
    ULONG references = 1;

private:
    virtual ~Token() = default;
};

std::string variantText(const VARIANT& value);

// Writes the terms as they are made: "and(...)", "or(...)", "none",
// "{field} #op values" with values "num", "'text'", "[a, b]" for an array
// (with its type), "range(start..end)" with "[" or "(" for the ends.
class RecordingFactory : public DSSelectionFactory {
public:
    uint32_t newSelection(int32_t type, IDispatch*& selection) override
    {
        static const char* const names[] = {"?", "and", "or", "field", "none"};
        selection = new Token(names[type >= 1 && type <= 4 ? type : 0]);
        return 0;
    }
    uint32_t addChild(IDispatch* parent, IDispatch* child) override
    {
        auto& term = static_cast<Token*>(parent)->text;
        const bool first = term.back() != ')';
        term = first ? term + "(" + static_cast<Token*>(child)->text + ")"
                     : term.substr(0, term.size() - 1) + ", " + static_cast<Token*>(child)->text + ")";
        return 0;
    }
    uint32_t engineField(RDFieldDefinitionInterface* field, IDispatch*& engineField, int32_t& type) override
    {
        const std::string name = field->getName().ToUtf8();
        engineField = new Token("{" + name.substr(name.rfind('.') + 1) + "}");
        type = dateTimeField == field ? 15 : field->getValueType();
        return failingField == field ? 31811u : 0u;
    }
    uint32_t setComparison(IDispatch* selection, IDispatch* field, int32_t op, const VARIANT& values) override
    {
        static_cast<Token*>(selection)->text =
            static_cast<Token*>(field)->text + " #" + std::to_string(op) + " " + variantText(values);
        return 0;
    }
    uint32_t newRange(const VARIANT& start, const VARIANT& end, bool startIncluded, bool endIncluded,
        VARIANT& range) override
    {
        range.vt = VT_DISPATCH;
        range.pdispVal = new Token(std::string("range") + (startIncluded ? "[" : "(") + variantText(start) + ".."
            + variantText(end) + (endIncluded ? "]" : ")"));
        ++ranges;
        return 0;
    }

    RDFieldDefinitionInterface* dateTimeField = nullptr;
    RDFieldDefinitionInterface* failingField = nullptr;
    int ranges = 0;
};

std::string variantText(const VARIANT& value)
{
    char buffer[64];
    switch (value.vt) {
    case VT_EMPTY:
        return "";
    case VT_R8:
        std::snprintf(buffer, sizeof buffer, "%g", value.dblVal);
        return buffer;
    case VT_DATE:
        std::snprintf(buffer, sizeof buffer, "date:%g", value.date);
        return buffer;
    case VT_BSTR:
        return "'" + CString(value.bstrVal).ToUtf8() + "'";
    case VT_DISPATCH:
        return static_cast<Token*>(value.pdispVal)->text;
    case VT_ARRAY | VT_VARIANT: {
        std::string text = "array:0x200C[";
        LONG lower = -1;
        LONG upper = -1;
        SafeArrayGetLBound(value.parray, 1, &lower);
        SafeArrayGetUBound(value.parray, 1, &upper);
        if (lower != 0)
            return "array with lower bound " + std::to_string(lower);
        for (LONG at = lower; at <= upper; ++at) {
            VARIANT item;
            VariantInit(&item);
            SafeArrayGetElement(value.parray, &at, &item);
            text += (at ? ", " : "") + variantText(item);
            VariantClear(&item);
        }
        return text + "]";
    }
    default:
        return "vt" + std::to_string(value.vt);
    }
}

class FieldRangeConditionTest : public rangetest::RangeTest {
protected:
    // The condition of a selection's database tree; "-" for none.
    std::string conditionOf(const char16_t* selection, RecordingFactory& factory, uint32_t expectedStatus = 0)
    {
        FLNodePtr parsed = parse(selection);
        DatabaseFieldRangeTree tree;
        bool fully = false;
        EXPECT_EQ(tree.buildFromParseTree(parsed.get(), fully), 0u);
        IDispatch* condition = nullptr;
        EXPECT_EQ(tree.buildCondition(factory, condition), expectedStatus) << CString(selection).ToUtf8();
        ClearCurrentError();
        if (!condition)
            return "-";
        std::string text = static_cast<Token*>(condition)->text;
        condition->Release();
        return text;
    }
};

TEST_F(FieldRangeConditionTest, EachTreeBecomesItsSelectionTerms)
{
    const struct {
        const char16_t* selection;
        const char* condition;
    } cases[] = {
        {u"{orders.a} = 4", "{a} #1 4"},
        {u"{orders.a} in [3, 1, 2, 1]", "{a} #1 array:0x200C[3, 1, 2]"},
        {u"{orders.a} <> 4", "{a} #2 4"},
        {u"{orders.a} > 4", "{a} #5 4"},
        {u"{orders.a} >= 4", "{a} #6 4"},
        {u"{orders.a} < 4", "{a} #3 4"},
        {u"{orders.a} <= 4", "{a} #4 4"},
        {u"{orders.a} in 2 to 5", "{a} #1 range[2..5]"},
        {u"{orders.a} in 2 _to_ 5", "{a} #1 range(2..5)"},
        {u"{orders.a} in 5 to 5", "{a} #1 5"},
        {u"{orders.a} in [1 to 2, 4 to 5]", "{a} #1 array:0x200C[range[1..2], range[4..5]]"},
        {u"not ({orders.a} in 1 to 2)", "{a} #2 range[1..2]"},
        {u"{orders.a} = {orders.b}", "{a} #1 {b}"},
        {u"{orders.s} startsWith 'x'", "{s} #7 'x'"},
        {u"{orders.s} startsWith ['x', 'y']", "{s} #7 array:0x200C['x', 'y']"},
        {u"not ({orders.s} like 'a*')", "{s} #10 'a*'"},
        {u"IsNull({orders.a})", "{a} #11 "},
        {u"not IsNull({orders.a})", "{a} #12 "},
        {u"{orders.a} = 1 and ({orders.b} = 2 or {orders.c} = 3)", "and({a} #1 1, or({b} #1 2, {c} #1 3))"},
        // No record passes: the term that selects nothing, never none.
        {u"False and {orders.a} = 1", "none"},
        {u"{orders.a} = 1 and {orders.a} = 2", "none"},
        // Nothing restricted: no term.
        {u"True", "-"},
        {u"Length({orders.s}) > 2", "-"},
    };
    for (const auto& example : cases) {
        RecordingFactory factory;
        EXPECT_EQ(conditionOf(example.selection, factory), example.condition) << CString(example.selection).ToUtf8();
    }
}

TEST_F(FieldRangeConditionTest, ADateTimeColumnComparedWithADayGetsTheDaysSpan)
{
    RecordingFactory factory;
    factory.dateTimeField = a;
    // a is read as a number by the report and as a date-time by the
    // engine: the day becomes its span, its end excluded.
    DatabaseFieldRangeTree tree;
    ASSERT_EQ(tree.addRange(FieldRange(a, FieldRangeOperator::EqualTo, {FieldRangeValue::ofDate(2415020)})), 0u);
    IDispatch* condition = nullptr;
    ASSERT_EQ(tree.buildCondition(factory, condition), 0u);
    ASSERT_TRUE(condition);
    EXPECT_EQ(static_cast<Token*>(condition)->text, "{a} #1 range[date:2..date:3)");
    condition->Release();
}

TEST_F(FieldRangeConditionTest, AFieldTheEngineDoesNotKnowFailsTheBuild)
{
    RecordingFactory factory;
    factory.failingField = b;
    EXPECT_EQ(conditionOf(u"{orders.a} = 1 and {orders.b} = 2", factory, 31811), "-");
}

} // namespace
