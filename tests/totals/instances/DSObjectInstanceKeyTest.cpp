// Instance keys: the text of group values, building keys from the record,
// and which keys match.
#include "data/records/DSDataContext.h"
#include "foundation/calendar/DayNumbers.h"
#include "report/alerts/RDReportAlert.h"
#include "totals/instances/DSObjectInstanceKey.h"
#include "tests/totals/instances/InstanceTestHost.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

using namespace instancetest;
using totalstest::Bytes;

namespace {

// Checks how group values become key text and how DSObjectInstanceKey builds and compares keys.
// The helpers here turn plain values into the raw bytes that formatKeyValue reads by type number.
// The fixture sets up the test host's group levels, current data source and group instance, then
// builds a key from that state, so the host has to be set before each build. Two keys are then
// compared by matches, which works on the printed text of the values, the report object and the
// data sources with their triggered alerts.
Bytes keyBytesOf(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

// The byte count follows from T, so callers name the type outright to fit the type number they
// test: a bare 5 would give the four bytes of an int, not the two of an int16_t.
template <typename T>
Bytes keyBytes(T value)
{
    return keyBytesOf(&value, sizeof value);
}

// Puts the day in the first four bytes and the seconds in the last four, the layout that type 15
// is read with.
Bytes dateTimeBytes(int32_t day, int32_t seconds)
{
    Bytes bytes = keyBytes(day);
    Bytes time = keyBytes(seconds);
    bytes.insert(bytes.end(), time.begin(), time.end());
    return bytes;
}

} // namespace

TEST(ObjectInstanceKeyTest, FormatsEachValueTypeAsItsKeyText)
{
    struct Case {
        int32_t type;
        Bytes value;
        const char16_t* text;
    };
    // Types 6 and 7 are held in hundredths and printed with two decimals: 12345.0 gives 123.45,
    // 100.4 gives 1.00, and -150.0 gives 1.50 without its sign. Type 10 prints hours and minutes
    // but no seconds, and type 15 prints only the time, so its day does not show.
    const Case cases[] = {
        {0, keyBytes<int8_t>(-5), u"-5"},
        {1, keyBytes<uint8_t>(250), u"250"},
        {2, keyBytes<int16_t>(-300), u"-300"},
        {3, keyBytes<uint16_t>(65000), u"65000"},
        {4, keyBytes<int32_t>(-70000), u"-70000"},
        {5, keyBytes<uint32_t>(4000000000u), u"4000000000"},
        {6, keyBytes<double>(12345.0), u"123.45"},
        {6, keyBytes<double>(-150.0), u"1.50"},
        {7, keyBytes<double>(100.4), u"1.00"},
        {8, keyBytes<uint16_t>(1), u"TRUE"},
        {8, keyBytes<uint16_t>(0), u"FALSE"},
        {9, keyBytes<int32_t>(DateToDayNumber(1998, 7, 4)), u"y = 1998 m = 7 d = 4"},
        {10, keyBytes<int32_t>(13 * 3600 + 5 * 60 + 9), u"h = 13 m = 5"},
        {11, totalstest::textBytes(u"East"), u"East"},
        {13, totalstest::textBytes(u"memo"), u"memo"},
        {14, keyBytes<int32_t>(1), u"unknown type"},
        {15, dateTimeBytes(DateToDayNumber(2001, 1, 2), 2 * 3600 + 30 * 60), u"h = 2 m = 30"},
        {16, keyBytes<int32_t>(1), u"unknown type"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatKeyValue(c.type, c.value.data()), CString(c.text)) << "type " << c.type;
    }
    // A null value is answered before any bytes are read, with a text of its own.
    EXPECT_EQ(formatKeyValue(4, nullptr), CString(u"NULL"));
}

class InstanceKeyBuildTest : public ::testing::Test {
protected:
    DSObjectInstanceKey build(const CSObject& object)
    {
        DSObjectInstanceKey key;
        // EXPECT, not ASSERT, because this helper returns a key and ASSERT cannot be used in such
        // a function.
        EXPECT_EQ(DSObjectInstanceKey::build(m_host, m_context, object, key), Status::Ok);
        return key;
    }

    // The key of a chart whose one enclosing group holds `value`.
    DSObjectInstanceKey chartKeyAt(int32_t type, const Bytes& value)
    {
        // The level holds a bare pointer to the bytes, so they are copied into the fixture, where
        // they stay alive while the key is built.
        m_values.push_back(value);
        DSKeyGroupLevel level;
        level.valueType = type;
        level.value = m_values.back().data();
        // Replaces all earlier levels, so the key has exactly one enclosing group.
        m_host.levels = {level};
        return build(*m_chart);
    }

    TestHost m_host;
    DSDataContext m_context;
    // Its initialiser calls m_host, so it has to stay declared after it.
    TestObject* m_chart = &m_host.addObject(DSInstanceKind::Chart, 2, 0);
    std::vector<Bytes> m_values;
};

TEST_F(InstanceKeyBuildTest, ValuesThatPrintAlikeMatchAndOthersDoNot)
{
    struct Case {
        int32_t firstType;
        Bytes first;
        int32_t secondType;
        Bytes second;
        bool match;
    };
    // A pair matches when both texts are equal, whatever the types: int16_t 5 and the text 5
    // agree, 100.4 and 100.0 both print 1.00, and days 100 and 200 share the time h = 1 m = 0. One
    // hundredth more, 1.01 against 1.00, is enough to part them.
    const Case cases[] = {
        {2, keyBytes<int16_t>(5), 11, totalstest::textBytes(u"5"), true},
        {6, keyBytes<double>(100.4), 6, keyBytes<double>(100.0), true},
        {6, keyBytes<double>(150.0), 6, keyBytes<double>(-150.0), true},
        {15, dateTimeBytes(100, 3600), 15, dateTimeBytes(200, 3600), true},
        {6, keyBytes<double>(100.0), 6, keyBytes<double>(101.0), false},
        {11, totalstest::textBytes(u"East"), 11, totalstest::textBytes(u"West"), false},
        {4, keyBytes<int32_t>(5), 4, keyBytes<int32_t>(6), false},
    };
    for (const Case& c : cases) {
        const DSObjectInstanceKey first = chartKeyAt(c.firstType, c.first);
        const DSObjectInstanceKey second = chartKeyAt(c.secondType, c.second);
        EXPECT_EQ(first.matches(second), c.match) << "types " << c.firstType << " and " << c.secondType;
        EXPECT_EQ(first.getGroupNumbers(), std::vector<uint32_t>{200});
    }
}

TEST_F(InstanceKeyBuildTest, GroupNumbersComeFromTheSecondFieldWhenItsTestHolds)
{
    DSKeyGroupLevel plain;
    DSKeyGroupLevel numbered;
    numbered.numberFromField = true;
    numbered.hasNumber = true;
    // The fraction is cut off toward zero, so -7.9 becomes -7, which the key then holds as an
    // unsigned number.
    numbered.number = -7.9;
    DSKeyGroupLevel missing;
    // Asks for its number from the field but has none, so it adds no group number. It still adds
    // an empty value: three levels give two numbers and three values, and the two lists cannot be
    // paired by index.
    missing.numberFromField = true;
    m_host.levels = {plain, numbered, missing};
    const DSObjectInstanceKey key = build(*m_chart);
    EXPECT_EQ(key.getGroupNumbers(), (std::vector<uint32_t>{200, static_cast<uint32_t>(-7)}));
    EXPECT_EQ(key.getGroupValues(), (std::vector<CString>{CString(), CString(), CString()}));
    EXPECT_EQ(key.getDataSource(), m_host.current);
    EXPECT_EQ(key.getReportObject(), m_chart);
}

TEST_F(InstanceKeyBuildTest, GroupNamesGoWithTheKeyButKeyNothing)
{
    // Has to outlive both builds below, as the outer level only points at these bytes.
    const Bytes east = totalstest::textBytes(u"East");
    DSKeyGroupLevel outer;
    outer.valueType = 11;
    outer.value = east.data();
    outer.displayName = CString(u"Region East");
    DSKeyGroupLevel inner;
    inner.displayName = CString(u"Bern");
    m_host.levels = {outer, inner};
    const DSObjectInstanceKey named = build(*m_chart);
    EXPECT_EQ(named.getGroupDisplayNames(), (std::vector<CString>{CString(u"Region East"), CString(u"Bern")}));
    // Only the inner name changes between the two builds, so the match below shows that names are
    // carried but not compared.
    m_host.levels[1].displayName = CString(u"Zurich");
    const DSObjectInstanceKey renamed = build(*m_chart);
    EXPECT_EQ(renamed.getGroupDisplayNames()[1], CString(u"Zurich"));
    EXPECT_TRUE(named.matches(renamed));
    EXPECT_EQ(DSObjectInstanceKey(named).getGroupDisplayNames(), named.getGroupDisplayNames());
}

TEST_F(InstanceKeyBuildTest, OlapAndCrossTabKeysTakeTheirOwnParts)
{
    TestObject& olap = m_host.addObject(DSInstanceKind::OlapGrid, 3, 1);
    // The host's values are taken over as they stand and in order, including the empty one, and no
    // group numbers are added.
    m_host.olapValues = {u"[Year].[1998]", u""};
    const DSObjectInstanceKey olapKey = build(olap);
    EXPECT_TRUE(olapKey.getGroupNumbers().empty());
    EXPECT_EQ(olapKey.getGroupValues(), m_host.olapValues);

    // A failure of the host has to come back from build unchanged.
    m_host.olapStatus = Status::NotSupported;
    DSObjectInstanceKey refused;
    EXPECT_EQ(DSObjectInstanceKey::build(m_host, m_context, olap, refused), Status::NotSupported);

    TestObject& crossTab = m_host.addObject(DSInstanceKind::CrossTab, 3, 2);
    // A cross-tab is keyed by its group instance number alone. The refusing OLAP status is still
    // set here, and the build succeeds because it does not ask for OLAP values.
    m_host.groupInstance = 42;
    const DSObjectInstanceKey crossTabKey = build(crossTab);
    EXPECT_EQ(crossTabKey.getGroupNumbers(), std::vector<uint32_t>{42});
    EXPECT_TRUE(crossTabKey.getGroupValues().empty());
}

TEST_F(InstanceKeyBuildTest, DataSourcesAndTheirTriggeredAlertsTakePart)
{
    // Neither alert is given any contents, yet they have to count as different below.
    RDReportAlert alerts[2];
    DSDataSource& first = *m_host.dataSources[0];
    DSDataSource& second = *m_host.dataSources[1];
    DSDataSource& third = *m_host.dataSources[2];
    // Only the second source is based on the first; the third stays on its own, so its key must
    // not match although the group value is the same.
    second.setBaseDataSource(&first);

    const Bytes value = totalstest::textBytes(u"East");
    m_host.current = &first;
    const DSObjectInstanceKey onFirst = chartKeyAt(11, value);
    m_host.current = &second;
    const DSObjectInstanceKey onSecond = chartKeyAt(11, value);
    m_host.current = &third;
    const DSObjectInstanceKey onThird = chartKeyAt(11, value);
    EXPECT_TRUE(onFirst.matches(onSecond)) << "same base data source";
    EXPECT_FALSE(onFirst.matches(onThird));

    // The keys were built before this alert was added, and their match still changes. Alerts are
    // looked up in the data sources at each comparison, so the result for two existing keys can
    // change over time.
    ASSERT_TRUE(first.addTriggeredAlert(&alerts[0]));
    EXPECT_FALSE(onFirst.matches(onSecond)) << "different alert counts";
    // Both sources now have one alert each, so the counts agree and the comparison has to look at
    // which alert it is.
    ASSERT_TRUE(second.addTriggeredAlert(&alerts[1]));
    EXPECT_FALSE(onFirst.matches(onSecond)) << "a different alert";
    ASSERT_TRUE(second.removeTriggeredAlert(&alerts[1], false));
    ASSERT_TRUE(second.addTriggeredAlert(&alerts[0]));
    EXPECT_TRUE(onFirst.matches(onSecond));

    DSObjectInstanceKey named = onFirst;
    named.setGroupDisplayNames({u"Region"});
    EXPECT_TRUE(named.matches(onFirst)) << "display names are no part of the identity";
    TestObject& other = m_host.addObject(DSInstanceKind::Chart, 2, 1);
    // Every other part still equals onFirst, so the mismatch comes from the report object alone.
    named.setReportObject(&other);
    EXPECT_FALSE(named.matches(onFirst));
    // The alerts go before the data sources that hold them.
    first.clearTriggeredAlerts();
    second.clearTriggeredAlerts();
}
