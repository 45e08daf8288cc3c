// The values the in-memory engine's tables and connections take for their
// parameters: each element checked against what its parameter allows.
#include "tests/support/memoryengine/MemoryField.h"

#include "engines/queryengine/IQEParameterObjects.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "platform/com/SafeArray.h"
#include "tests/engines/queryengine/VariantValues.h"

#include <gtest/gtest.h>

namespace {

// A VT_ARRAY | VT_VARIANT holding copies of `values`; the caller clears it.
VARIANT arrayOf(const std::vector<VARIANT>& values)
{
    VARIANT array;
    VariantInit(&array);
    array.vt = VT_ARRAY | VT_VARIANT;
    array.parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
    // SafeArrayPutElement copies each VARIANT and adds a reference for an object, so one `span`
    // can go into several arrays and still be cleared on its own.
    for (LONG index = 0; index < static_cast<LONG>(values.size()); ++index)
        SafeArrayPutElement(array.parray, &index, &values[static_cast<size_t>(index)]);
    return array;
}

// A VT_DISPATCH holding a new range object with both bounds set; the caller clears it.
VARIANT rangeOf(LONG lower, LONG upper)
{
    ComPtr<IQEParameterRange> range;
    EXPECT_EQ(CreateQueryEngineObject(CLSID_QEParameterRange, IID_IQEParameterRange,
                  reinterpret_cast<void**>(range.out())),
        S_OK);
    range->setLowerBound(number(lower));
    range->setUpperBound(number(upper));
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    // The reference moves from the ComPtr into the VARIANT, so the range outlives this function
    // and VariantClear releases it.
    value.pdispVal = range.handOut();
    return value;
}

TEST(MemoryParameterValues, EachValueMustBeOfAFormItsParameterTakes)
{
    // Must come before rangeOf, which creates its range by class id.
    RegisterQEParameterClasses();
    // The defaults allow discrete values only: no range, no list, no null.
    MemoryParameter::Options plain;
    MemoryParameter::Options ranges;
    ranges.allowsRange = true;
    // Without this, a single value would be a permitted form here too, and the case that passes
    // number(2) could not expect a refusal.
    ranges.allowsDiscrete = false;
    MemoryParameter::Options several;
    several.allowsMultipleValues = true;
    several.allowsNull = true;
    std::vector<ComPtr<IDispatch>> parameters;
    for (const MemoryParameter::Options* options : {&plain, &ranges, &several}) {
        auto parameter = ComPtr<MemoryParameter>::adopt(MemoryParameter::create(nullptr, u"P", 6, QEParameterInput));
        parameter->setOptions(*options);
        parameters.emplace_back(static_cast<IQEParameter*>(parameter.get()));
    }
    // The output parameter takes no element, so three values match these four parameters.
    auto output = ComPtr<MemoryParameter>::adopt(MemoryParameter::create(nullptr, u"Out", 6, QEParameterOutput));
    parameters.emplace_back(static_cast<IQEParameter*>(output.get()));

    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    VARIANT span = rangeOf(1, 9);
    // The list holds a null as well, which is why `several` allows null besides multiple values.
    VARIANT list = arrayOf({number(1), null});
    struct Case {
        const char* what;
        std::vector<VARIANT> values;
        HRESULT expected;
    };
    // Each refused row departs from the accepted first one in one place, a single element or the
    // count, so a failure points to one rule.
    const Case cases[] = {
        {"a value, a range and several values", {number(1), span, list}, S_OK},
        {"a value for a parameter of ranges only", {number(1), number(2), list}, E_INVALIDARG},
        {"a range for one of values", {span, span, list}, E_INVALIDARG},
        {"null where null is not allowed", {null, span, list}, E_INVALIDARG},
        {"several where one is taken", {list, span, list}, E_INVALIDARG},
        {"one value too few (the output takes none)", {number(1), span}, E_INVALIDARG},
    };
    for (const Case& test : cases) {
        VARIANT given = arrayOf(test.values);
        // New for each case, so the size checked below counts what this one call kept.
        std::vector<QEHeldValue> kept;
        EXPECT_EQ(CheckMemoryParameterValues(parameters, given, kept), test.expected) << test.what;
        if (test.expected == S_OK) {
            EXPECT_EQ(kept.size(), 3u);
        }
        // Frees only the copies in this case's array; `span` and `list` serve the later cases and
        // are cleared at the end.
        VariantClear(&given);
    }
    // VT_EMPTY means that no values were given at all. It is accepted with nothing kept, although
    // there are three input parameters, while an array of two elements is refused for its count.
    VARIANT none;
    VariantInit(&none);
    std::vector<QEHeldValue> kept;
    EXPECT_EQ(CheckMemoryParameterValues(parameters, none, kept), S_OK) << "no values at all";
    EXPECT_TRUE(kept.empty());
    VariantClear(&span);
    VariantClear(&list);
}

} // namespace
