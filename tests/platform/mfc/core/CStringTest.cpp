/*
 * Checks case-sensitive and case-insensitive comparison, searching, cutting and string-table
 * loading of CString on fixed inputs. Most checks use temporaries or locals, but the loading test
 * works through the framework's global instance and resource handles and puts them back before it
 * ends.
 */
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/CString.h"

#include "platform/kernel/Module.h"

#include "tests/support/MadeStringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(CStringTest, ComparisonsWithAndWithoutCase)
{
    CString text(u"R\u00e9sum\u00e9");
    EXPECT_EQ(text.CompareNoCase(u"R\u00c9SUM\u00c9"), 0);
    EXPECT_NE(text.Compare(u"R\u00c9SUM\u00c9"), 0);
    EXPECT_LT(CString(u"abc").CompareNoCase(u"ABD"), 0);
    EXPECT_GT(CString(u"abcd").CompareNoCase(u"ABC"), 0);
    // A null argument compares like an empty string here, so a non-empty text is greater.
    EXPECT_EQ(CString(u"abc").Compare(nullptr), 1);
}

TEST(CStringTest, SearchingAndCutting)
{
    CString path(u"/opt/lumora/liblumdesign.so");
    EXPECT_EQ(path.ReverseFind(u'/'), 11);
    EXPECT_EQ(path.Find(u"lum"), 5);
    // Results count from the start of the whole string: the search begins at 6, past the match at
    // 5, and finds the "lum" of "liblumdesign" at 15.
    EXPECT_EQ(path.Find(u"lum", 6), 15);
    EXPECT_EQ(path.Find(u'x'), -1);
    EXPECT_EQ(path.Find(u'o', 100), -1);
    EXPECT_EQ(path.Mid(12), u"liblumdesign.so");
    EXPECT_EQ(path.Mid(100), u"");
    EXPECT_EQ(path.Left(4), u"/opt");
    EXPECT_EQ(path.Right(2), u"so");
    EXPECT_EQ(path.Right(100), path);
    CString spaced(u"  a b \t");
    EXPECT_EQ(spaced.TrimLeft().TrimRight(), u"a b");
    CString replaced(u"a-b-c");
    EXPECT_EQ(replaced.Replace(u"-", u"--"), 2);
    EXPECT_EQ(replaced, u"a--b--c");
}

TEST(CStringTest, LoadStringTriesTheResourceHandleFirst)
{
    // Id 2 is in both tables and id 1 only in the own one, which separates precedence from
    // fallback. The tables are static because their images stay registered after the test.
    static const MadeStringTable ownTable{{1, u"own one"}, {2, u"own two"}};
    static const MadeStringTable translatedTable{{2, u"zwei"}};
    HINSTANCE previousInstance = AfxGetInstanceHandle();
    AfxSetInstanceHandle(RegisterModuleImage(u"/test/own.so", ownTable.get()));
    AfxSetResourceHandle(RegisterModuleImage(u"/test/translated.so", translatedTable.get()));

    CString text;
    EXPECT_TRUE(text.LoadString(2));
    EXPECT_EQ(text, u"zwei");
    EXPECT_TRUE(text.LoadString(1));
    EXPECT_EQ(text, u"own one");
    EXPECT_FALSE(text.LoadString(3));
    EXPECT_TRUE(text.IsEmpty());

    AfxSetResourceHandle(nullptr);
    AfxSetInstanceHandle(previousInstance);
}

} // namespace
