// The text `lumora query` prints for each kind of value the engine reads.
#include "tools/lumora/QueryValueText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

VARIANT typed(VARTYPE type)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    return value;
}

TEST(QueryValueTextTest, EachKindOfValueIsPrintedAsSqliteWouldShowItsStoredValue)
{
    struct Case {
        const char* name;
        VARIANT value;
        const char* text;
    };
    VARIANT whole = typed(VT_I4);
    whole.lVal = -42;
    VARIANT real = typed(VT_R8);
    real.dblVal = 0.1 + 0.2;
    VARIANT money = typed(VT_CY);
    money.cyVal.int64 = 123450;
    VARIANT yes = typed(VT_BOOL);
    yes.boolVal = VARIANT_TRUE;
    VARIANT day = typed(VT_DATE);
    day.date = 43466; // 2019-01-01
    VARIANT moment = typed(VT_DATE);
    moment.date = 43466.75;
    VARIANT early = typed(VT_DATE);
    early.date = 2.0;
    const Case cases[] = {
        {"null", typed(VT_NULL), ""},
        {"whole number", whole, "-42"},
        {"number to 15 digits", real, "0.3"},
        {"currency in units", money, "12.345"},
        {"Boolean", yes, "1"},
        {"date", day, "2019-01-01"},
        {"date and time", moment, "2019-01-01 18:00:00"},
        {"date near the origin", early, "1900-01-01"},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(QueryValueText(entry.value), entry.text) << entry.name;
}

TEST(QueryValueTextTest, TextKeepsARecordOnOneLine)
{
    VARIANT text = typed(VT_BSTR);
    text.bstrVal = SysAllocString(u"a\tb\nc\\d");
    EXPECT_EQ(QueryValueText(text), "a\\tb\\nc\\\\d");
    VariantClear(&text);
}

} // namespace
