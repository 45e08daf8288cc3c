/*
 * Drives the level-name helpers with tables of literals and checks the exact strings and numbers
 * they hand back. Building and parsing are tested apart and then chained, so a name made from a
 * dimension and a level must read back to the same parts. Where a helper writes to a separate out
 * parameter, the loops fill it with a recognisable old value first, which shows whether it is
 * overwritten or left alone. The tests share no state and can run in any order.
 */
#include "database/olap/OlapLevelNames.h"

#include <gtest/gtest.h>

namespace {

TEST(OlapLevelNamesTest, BuildsLevelFieldNames)
{
    struct Case {
        int16_t level;
        bool longForm;
        const char16_t* name;
    };
    // Level 0 is a real level and gets its suffix; -1 gives the bare dimension, and the long flag
    // then adds nothing.
    const Case cases[] = {
        {2, true, u"Time, Level 2 (long)"},
        {2, false, u"Time, Level 2"},
        {0, false, u"Time, Level 0"},
        {12, true, u"Time, Level 12 (long)"},
        {-1, true, u"Time"},
        {-1, false, u"Time"},
    };
    for (const Case& c : cases) {
        CString name(u"old");
        BuildLevelFieldName(u"Time", c.level, name, c.longForm);
        EXPECT_EQ(name, c.name) << c.level << " " << c.longForm;
    }
}

TEST(OlapLevelNamesTest, ParsesLevelFieldNames)
{
    struct Case {
        const char16_t* name;
        const char16_t* dimension;
        int16_t level;
        bool longForm;
    };
    // A level that is not a number reads as 0, and 99999, which does not fit in int16_t, stops at
    // 32767. Text after " (long)" is ignored.
    const Case cases[] = {
        {u"Time, Level 12 (long)", u"Time", 12, true},
        {u"Time, Level 3", u"Time", 3, false},
        {u"Time, Level x", u"Time", 0, false},
        {u"Time, Level 3 (long) extra", u"Time", 3, true},
        // Without a comma the dimension stays as it was.
        {u"Store7", u"unchanged", 7, false},
        {u"Store", u"unchanged", 0, false},
        // A " (long)" before the comma does not count.
        {u"A (long), Level 4", u"A (long)", 4, false},
        {u"Time, Level 99999", u"Time", 32767, false},
        {u"", u"unchanged", 0, false},
    };
    for (const Case& c : cases) {
        CString dimension(u"unchanged");
        // No row expects -5, so each row proves that the level is written even when the name holds
        // no number.
        int16_t level = -5;
        bool longForm = true;
        ParseLevelFieldName(c.name, dimension, level, longForm);
        EXPECT_EQ(dimension, c.dimension) << CString(c.name).ToUtf8();
        EXPECT_EQ(level, c.level) << CString(c.name).ToUtf8();
        EXPECT_EQ(longForm, c.longForm) << CString(c.name).ToUtf8();
    }
    // What is built parses back.
    CString built;
    BuildLevelFieldName(u"Sales Region", 5, built, true);
    CString dimension;
    int16_t level = 0;
    bool longForm = false;
    ParseLevelFieldName(built, dimension, level, longForm);
    EXPECT_EQ(dimension, u"Sales Region");
    EXPECT_EQ(level, 5);
    EXPECT_TRUE(longForm);
}

TEST(OlapLevelNamesTest, SplitsAndReadsLevels)
{
    CString dimension;
    int16_t level = -1;
    SplitLevelFieldName(u"Time, Level 2 (long)", dimension, level);
    EXPECT_EQ(dimension, u"Time");
    EXPECT_EQ(level, 2);
    // Here a name without a comma becomes the whole dimension and its digits are no level, whereas
    // ParseLevelFieldName reads 7 from "Store7". The 2 left by the call before must be reset to 0.
    SplitLevelFieldName(u"Store12", dimension, level);
    EXPECT_EQ(dimension, u"Store12");
    EXPECT_EQ(level, 0);
    EXPECT_EQ(GetLevelFromFieldName(u"Time, Level 12"), 12);
    EXPECT_EQ(GetLevelFromFieldName(u"Time"), 0);
}

TEST(OlapLevelNamesTest, SafeNames)
{
    struct Case {
        const char16_t* name;
        const char16_t* safe;
    };
    const Case cases[] = {
        {u"Sales (Net).", u"Sales__Net__"},
        {u"A!B C", u"A_B_C"},
        {u"Plain", u"Plain"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        CString safe(u"old");
        MakeOlapSafeName(c.name, safe);
        EXPECT_EQ(safe, c.safe) << CString(c.name).ToUtf8();
    }
}

TEST(OlapLevelNamesTest, MemberPaths)
{
    struct Case {
        const char16_t* stored;
        bool bracketed;
        const char16_t* path;
    };
    // The literals double each backslash, so the stored separator is two backslashes. A leading
    // one is dropped in the bracketed form but becomes "@" in the plain one, and parts already in
    // brackets are not wrapped again.
    const Case cases[] = {
        {u"\\\\1997\\\\Q1", true, u"[1997].[Q1]"},
        {u"\\\\1997\\\\Q1", false, u"@1997@Q1"},
        {u"1997\\\\Q1", true, u"[1997].[Q1]"},
        {u"[1997].[Q1]", true, u"[1997].[Q1]"},
        {u"\\\\[1997]", true, u"[1997]"},
        {u"1997", false, u"1997"},
        {u"", false, u""},
    };
    for (const Case& c : cases) {
        CString path(u"old");
        ToOlapMemberPath(c.stored, path, c.bracketed);
        EXPECT_EQ(path, c.path) << CString(c.stored).ToUtf8() << " " << c.bracketed;
    }
}

TEST(OlapLevelNamesTest, StripsPrefixesAndSuffixes)
{
    struct Case {
        const char16_t* text;
        const char16_t* prefixStripped;
        const char16_t* suffixStripped;
    };
    // The prefix ends at the last backslash, so a text ending in one becomes empty. A suffix runs
    // from "$" to the closing bracket and goes only inside a bracket pair: "[A$1].B$2" keeps its
    // "$2".
    const Case cases[] = {
        {u"\\\\1997\\\\Q1", u"Q1", u"\\\\1997\\\\Q1"},
        {u"[Store$1].[Sales$x]", u"[Store$1].[Sales$x]", u"[Store].[Sales]"},
        {u"[A$1].B$2", u"[A$1].B$2", u"[A].B$2"},
        {u"$1]", u"$1]", u"$1]"},
        {u"ends\\", u"", u"ends\\"},
        {u"plain", u"plain", u"plain"},
    };
    for (const Case& c : cases) {
        CString prefix(c.text);
        StripOlapPathPrefix(prefix);
        EXPECT_EQ(prefix, c.prefixStripped) << CString(c.text).ToUtf8();
        CString suffix(c.text);
        StripOlapNameSuffixes(suffix);
        EXPECT_EQ(suffix, c.suffixStripped) << CString(c.text).ToUtf8();
    }
}

} // namespace
