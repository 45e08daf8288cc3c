/*
 * Writes fill records to one bar as a SAFEARRAY of curve-info objects and checks the outcome from
 * two ends: the bar's single attributes, and the array the bridge builds when asked for the
 * formats. The helper methods wrap plain records into reference-counted objects and read an
 * attribute back by its code. A write has to come before each check, since the bar's fill state
 * lives in the engine's graph and not in the records.
 */
#include "chartbridge/chart/VComChartCurveInfo.h"
#include "platform/com/SafeArray.h"
#include "tests/chartbridge/chart/ChartBridgeFixture.h"

using namespace chartengine;
using charttest::BridgeOverEngine;

namespace {

const ChartElement Bar{objects::Riser, 0, 1};

class ChartElementFormats : public BridgeOverEngine {
protected:
    SAFEARRAY* arrayOf(const std::vector<ChartFillRecord>& fills)
    {
        SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(fills.size()));
        for (size_t i = 0; i < fills.size(); ++i) {
            auto* info = new VComChartCurveInfo(fills[i]);
            const LONG index = static_cast<LONG>(i);
            EXPECT_EQ(SafeArrayPutElement(array, &index, static_cast<IUnknown*>(info)), S_OK);
            // SafeArrayPutElement took a reference of its own, so dropping the creator's leaves
            // the array as the only owner.
            info->Release();
        }
        return array;
    }
    int32_t dwordOf(int16_t code)
    {
        // The preset -1 shows up in the comparison if the call fails to write a value.
        int32_t value = -1;
        EXPECT_TRUE(bridge->getElementAttribute(Bar, code, &value)) << code;
        return value;
    }
};

TEST_F(ChartElementFormats, APatternFillSwitchesTheOthersOffAndSetsItsValue)
{
    // Both attributes are switched on first, so the zeros read later prove that the pattern fill
    // cleared them.
    const int16_t on = 1;
    ASSERT_TRUE(bridge->setElementAttribute(Bar, 109, &on));
    ASSERT_TRUE(bridge->setElementAttribute(Bar, 107, &on));
    ChartFillRecord pattern;
    pattern.kind = 9;
    pattern.value13 = 4;
    SAFEARRAY* array = arrayOf({pattern});
    ASSERT_EQ(bridge->setElementFormats(Bar.object, Bar.series, Bar.group, &array), S_OK);
    // The write leaves the caller's pointer null, which is why the test destroys no array here.
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(elementWord(Bar, 109), 0);
    EXPECT_EQ(elementWord(Bar, 107), 0);
    EXPECT_EQ(elementWord(Bar, 643), 32);
    EXPECT_EQ(dwordOf(13), 4);
}

TEST_F(ChartElementFormats, FillsComeBackAsTheyWereWrittenInTheReadingOrder)
{
    ChartFillRecord gradient;
    gradient.kind = 4;
    gradient.value95 = 7;
    gradient.value14 = 3;
    ChartFillRecord picture;
    picture.kind = 15;
    picture.percentage = 40;
    picture.value103 = 5;
    picture.value101 = 6;
    picture.value108 = 2;
    ChartFillRecord solid;
    solid.kind = 1;
    // The records go in as kinds 15, 4, 1 and come back as 1, 4, 15, so the reading order does not
    // depend on the writing order.
    SAFEARRAY* array = arrayOf({picture, gradient, solid});
    ASSERT_EQ(bridge->setElementFormats(Bar.object, Bar.series, Bar.group, &array), S_OK);
    SAFEARRAY* read = nullptr;
    ASSERT_EQ(bridge->getElementFormats(Bar.object, Bar.series, Bar.group, &read), S_OK);
    ASSERT_NE(read, nullptr);
    LONG upper = -1;
    ASSERT_EQ(SafeArrayGetUBound(read, 1, &upper), S_OK);
    // This is an upper bound and not a count: three elements from index 0 end at 2.
    ASSERT_EQ(upper, 2);
    // A 1 stands where the record of that kind set nothing: 7 and 3 return only with kind 4, and 2
    // only with kind 15.
    struct Expected {
        int16_t kind;
        int32_t value95;
        int16_t value14, value108;
    } expected[] = {{1, 1, 1, 1}, {4, 7, 3, 1}, {15, 1, 1, 2}};
    for (LONG index = 0; index <= upper; ++index) {
        IUnknown* element = nullptr;
        // SafeArrayGetElement adds a reference for the caller and QueryInterface adds a second, so
        // each pass releases both pointers.
        ASSERT_EQ(SafeArrayGetElement(read, &index, &element), S_OK);
        IChartCurveInfo* info = nullptr;
        ASSERT_EQ(element->QueryInterface(IID_IChartCurveInfo, reinterpret_cast<void**>(&info)), S_OK);
        int16_t kind = -1, value14 = -1, value108 = -1, percentage = -1;
        int32_t value95 = -1, value103 = -1;
        EXPECT_EQ(info->getFillKind(&kind), S_OK);
        EXPECT_EQ(info->getValue14(&value14), S_OK);
        EXPECT_EQ(info->getValue108(&value108), S_OK);
        EXPECT_EQ(info->getValue95(&value95), S_OK);
        EXPECT_EQ(info->getPercentage(&percentage), S_OK);
        EXPECT_EQ(info->getValue103(&value103), S_OK);
        const Expected& e = expected[index];
        EXPECT_EQ(kind, e.kind);
        EXPECT_EQ(value95, e.value95) << kind;
        EXPECT_EQ(value14, e.value14) << kind;
        EXPECT_EQ(value108, e.value108) << kind;
        // The picture's percentage and values are the element's.
        EXPECT_EQ(percentage, 40) << kind;
        EXPECT_EQ(value103, 5) << kind;
        EXPECT_EQ(info->getFillKind(nullptr), E_POINTER);
        info->Release();
        element->Release();
    }
    EXPECT_EQ(SafeArrayDestroy(read), S_OK);
    EXPECT_EQ(bridge->getElementFormats(1, 0, 0, nullptr), E_POINTER);
}

} // namespace
