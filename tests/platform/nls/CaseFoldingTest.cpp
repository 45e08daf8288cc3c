#include "platform/nls/CaseFolding.h"

#include <gtest/gtest.h>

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

} // namespace
