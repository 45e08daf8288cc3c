#include "platform/nls/CaseFolding.h"

#include <gtest/gtest.h>
#include <unicode/stringoptions.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

namespace {

TEST(CaseFoldingTest, NamesAreEqualWhenTheirFoldedFormsAre)
{
    struct Case {
        const char16_t* left;
        const char16_t* right;
        bool equal;
    };
    const Case cases[] = {
        {u"Amount", u"aMOUNT", true},
        {u"Straße", u"STRASSE", true}, // full folding: ß is "ss"
        {u"ΣΟΦΟΣ", u"σοφος", true}, // final and plain sigma fold alike
        {u"Été", u"éTÉ", true},
        {u"Дом", u"ДОМ", true},
        {u"𐐀𐐨", u"𐐨𐐀", true}, // outside the basic plane
        {u"Ete", u"Été", false}, // accents count
        {u"Tax", u"Ｔａｘ", false}, // width counts
        {u"file", u"FİLE", false}, // the dotted capital I folds to i and a dot, in every locale
        {u"Tax", u"Tax ", false},
        {u"", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(NamesEqualIgnoringCase(c.left, c.right), c.equal);
        EXPECT_EQ(CompareNamesIgnoringCase(c.left, c.right) == 0, c.equal);
        EXPECT_EQ(CompareNamesIgnoringCase(c.right, c.left) == 0, c.equal);
    }
}

// The order that sorted indexes of names keep: the folded forms in code
// point order, so case never reorders names and a lookup agrees with it.
TEST(CaseFoldingTest, TheOrderIsThatOfTheFoldedForms)
{
    EXPECT_LT(CompareNamesIgnoringCase(u"apple", u"BANANA"), 0);
    EXPECT_GT(CompareNamesIgnoringCase(u"Banana", u"apple"), 0);
    EXPECT_LT(CompareNamesIgnoringCase(u"Tax", u"TAXES"), 0);
    EXPECT_LT(CompareNamesIgnoringCase(u"z", u"é"), 0);
    EXPECT_GT(CompareNamesIgnoringCase(u"STRASSEN", u"straße"), 0);
}

int32_t Sign(int32_t order)
{
    return (order > 0) - (order < 0);
}

// Names of ASCII alone are answered without the folding library; every
// pair of short names over letters of both cases, the characters either
// side of the letters and characters beyond ASCII that fold to ASCII
// (KELVIN SIGN to k, LONG S to s) or to several (ß), at every place, get
// the library's answer.
TEST(CaseFoldingTest, EveryPairGetsTheFoldingLibrarysAnswer)
{
    const std::u16string units = u"aAkKsSzZ@[`{0\u212A\u017F\u00DF";
    std::vector<std::u16string> names = {u""};
    for (size_t from = 0; from < names.size() && names.size() < 1500; ++from) {
        if (names[from].size() == 2)
            continue;
        for (char16_t unit : units)
            names.push_back(names[from] + unit);
    }
    names.push_back(u"ss");
    names.push_back(u"SSk");
    for (const std::u16string& left : names) {
        for (const std::u16string& right : names) {
            UErrorCode error = U_ZERO_ERROR;
            const int32_t expected = u_strCaseCompare(reinterpret_cast<const UChar*>(left.data()),
                static_cast<int32_t>(left.size()), reinterpret_cast<const UChar*>(right.data()),
                static_cast<int32_t>(right.size()), U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &error);
            ASSERT_TRUE(U_SUCCESS(error));
            ASSERT_EQ(Sign(CompareNamesIgnoringCase(left, right)), Sign(expected))
                << std::string(left.begin(), left.end()) << " / " << std::string(right.begin(), right.end());
            ASSERT_EQ(NamesEqualIgnoringCase(left, right), expected == 0);
        }
    }
}

} // namespace
