// The Supply Value dialog's values apart from its window: each range kind
// gives its bounds and inclusions, a range entered upside down is turned
// round with the inclusions following the bounds (9 and 3; "b" and "A"
// with or without case), a range read back gives its kind, and an array
// rejects duplicates, removes, takes back and reorders its values.
#include "designer/formula/ComplexTypeEditorModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string complexTypeText(const FormulaExpertValue* value)
{
    if (!value)
        return "<none>";
    CString text;
    value->getDisplayText(text);
    return text.ToUtf8();
}

TEST(ComplexTypeEditorModel, EachRangeKindGivesItsBounds)
{
    using namespace FormulaExpertBound;
    const struct {
        int kind;
        const char16_t* first;
        const char16_t* second;
        const char* shown;
        uint8_t bounds;
        int readBack;
    } cases[] = {
        {0, u"5", u"", "5", LowerIncluded | UpperIncluded, 0},
        {1, u"5", u"", "value < 5", NoLower, 1},
        {2, u"5", u"", "value <= 5", NoLower | UpperIncluded, 2},
        {3, u"5", u"", "value > 5", NoUpper, 3},
        {4, u"5", u"", "value >= 5", NoUpper | LowerIncluded, 4},
        {5, u"3", u"9", "3 <= value <= 9", LowerIncluded | UpperIncluded, 5},
        {6, u"3", u"9", "3 < value < 9", 0, 6},
        {7, u"3", u"9", "3 < value <= 9", UpperIncluded, 7},
        {8, u"3", u"9", "3 <= value < 9", LowerIncluded, 8},
        // Upside down: the bounds change places.
        {5, u"9", u"3", "3 <= value <= 9", LowerIncluded | UpperIncluded, 5},
        {7, u"9", u"3", "3 <= value < 9", LowerIncluded, 8},
        // A bound that is no number gives no value.
        {5, u"3", u"x", "<none>", 0, 0},
        {1, u"x", u"", "<none>", 0, 0},
    };
    for (const auto& c : cases) {
        const ComplexTypeEditorModel model(FLType::NumberRange, false, false);
        // Kind 7 with 9 and 3 shows the turn: 9 is the excluded first bound and 3 the included
        // second. In order, 3 becomes the included lower bound and 9 the excluded upper one, which
        // reads back as kind 8.
        const std::unique_ptr<FormulaExpertValue> value = model.result(c.kind, c.first, c.second);
        EXPECT_EQ(complexTypeText(value.get()), c.shown) << c.kind;
        // The cast gives null for no value as well as for a value that isn't a range, and the
        // bounds are then skipped.
        if (const auto* range = dynamic_cast<const FormulaExpertRangeValue*>(value.get())) {
            EXPECT_EQ(range->getBoundByte(), c.bounds) << c.kind;
            EXPECT_EQ(ComplexTypeEditorModel::rangeKindOf(*range), c.readBack) << "the kind read back";
        }
    }
}

TEST(ComplexTypeEditorModel, AStringRangeUpsideDownSwapsItsInclusionsWithOrWithoutCase)
{
    // "A" sorts before "b" whether or not case counts, so both passes must turn the range round
    // and give the same answer.
    for (const bool caseSensitive : {false, true}) {
        const ComplexTypeEditorModel model(FLType::StringRange, caseSensitive, false);
        // Kind 7 excludes the first bound, here "b", and includes the second.
        const std::unique_ptr<FormulaExpertValue> value = model.result(7, u"b", u"A");
        const auto* range = dynamic_cast<const FormulaExpertRangeValue*>(value.get());
        ASSERT_NE(range, nullptr) << caseSensitive;
        EXPECT_EQ(complexTypeText(range->getLower()), "A") << caseSensitive;
        EXPECT_EQ(complexTypeText(range->getUpper()), "b") << caseSensitive;
        EXPECT_TRUE(range->includesLowerBound()) << caseSensitive;
        EXPECT_FALSE(range->includesUpperBound()) << "\"b\" is now the excluded upper bound";
    }
}

TEST(ComplexTypeEditorModel, AnArrayIsBuiltValueByValue)
{
    ComplexTypeEditorModel model(FLType::NumberArray, false, true);
    EXPECT_TRUE(model.isArray());
    EXPECT_FALSE(model.isRange());
    // A successful add reports the new value's position here, so three adds end at 2.
    int index = -1;
    for (const char16_t* text : {u"1", u"2", u"3"})
        ASSERT_TRUE(model.add(model.readScalar(text), index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(model.add(model.readScalar(u"2"), index)) << "a duplicate is refused";
    EXPECT_FALSE(model.add(model.readScalar(u"x"), index)) << "no value, nothing added";
    // Moving the value at 2 up turns 1 2 3 into 1 3 2 and returns its new position, 1.
    EXPECT_EQ(model.moveUp(2), 1);
    // The ends of the list are the limits: position 0 can't go up, and 2, the last of three, can't
    // go down.
    EXPECT_FALSE(model.canMoveUp(0));
    EXPECT_FALSE(model.canMoveDown(2));
    EXPECT_EQ(complexTypeText(model.result(0, u"", u"").get()), "1 3 2 ");
    // Taking back hands the value over and also removes it: 3 leaves the list, and 1 2 remains for
    // the removals below.
    EXPECT_EQ(complexTypeText(model.takeBack(1).get()), "3");
    EXPECT_EQ(model.remove(0), 0) << "the first removed: the new first is selected";
    // The last value goes and no position is left to select, hence -1.
    EXPECT_EQ(model.remove(0), -1);
    EXPECT_EQ(complexTypeText(model.result(0, u"", u"").get()), "") << "an empty list is an empty array";

    ComplexTypeEditorModel booleans(FLType::BooleanArray, false, true);
    int added = 0;
    // The first True and False add one each and their repeats add nothing: 1 + 1 + 0 + 0 is 2.
    for (const char16_t* text : {u"True", u"False", u"True", u"False"})
        added += booleans.add(booleans.readScalar(text), index) ? 1 : 0;
    EXPECT_EQ(added, 2) << "two booleans at most without duplicates";
}

} // namespace
