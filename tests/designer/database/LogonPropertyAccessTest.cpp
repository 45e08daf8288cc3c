// The description reads: a deep find walks depth first and takes the first
// match; values are read only in the form their type code names; a list
// of texts keeps its texts only; the control type follows the value type
// unless a property names its own.
#include "designer/database/LogonPropertyAccess.h"

#include "tests/designer/database/LogonDescriptionBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace logontest;

TEST(LogonPropertyAccess, ADeepFindWalksDepthFirstAndTakesTheFirstMatch)
{
    // root: a (a1 (target "under a1")), b (target "under b")
    ComPtr<IQEProperty> root = with(text(u"root", u""),
        {with(text(u"a", u""), {with(text(u"a1", u""), {text(u"target", u"under a1")})}),
            with(text(u"b", u""), {text(u"target", u"under b")})});
    ComPtr<IQEProperty> found;
    ASSERT_EQ(LogonPropertyAccess::findProperty(root.get(), u"target", found.out(), true), S_OK);
    EXPECT_EQ(valueText(found.get()), CString(u"under a1"));
    EXPECT_EQ(LogonPropertyAccess::findProperty(root.get(), u"target", found.out(), false), DISP_E_BADINDEX)
        << "without deep only the direct children count";
    EXPECT_FALSE(found);
    EXPECT_TRUE(FAILED(LogonPropertyAccess::findProperty(root.get(), u"none", found.out(), true)));
    EXPECT_EQ(LogonPropertyAccess::findProperty(nullptr, u"target", found.out(), true), E_INVALIDARG);

    // A chain of items deeper than a description ever is: searched 64 levels down, no further.
    const auto chain = [](int levels) {
        ComPtr<IQEProperty> bottom = text(u"target", u"deep");
        for (int level = 0; level < levels; ++level)
            bottom = with(text(u"link", u""), {bottom});
        return bottom;
    };
    EXPECT_EQ(LogonPropertyAccess::findProperty(chain(65).get(), u"target", found.out(), true), S_OK);
    EXPECT_TRUE(FAILED(LogonPropertyAccess::findProperty(chain(66).get(), u"target", found.out(), true)));
}

TEST(LogonPropertyAccess, ValuesAreReadOnlyInTheFormTheirTypeNames)
{
    short flag = 7;
    EXPECT_EQ(LogonPropertyAccess::getBoolValue(boolean(u"on", -1).get(), flag), S_OK);
    EXPECT_EQ(flag, -1);
    // A boolean type code over a text value: refused, the out value kept.
    ComPtr<IQEProperty> textual = text(u"on", u"TRUE");
    (void)textual->setType(LogonTypeBoolean);
    flag = 7;
    EXPECT_EQ(LogonPropertyAccess::getBoolValue(textual.get(), flag), E_INVALIDARG);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(LogonPropertyAccess::getBoolValue(text(u"x", u"1").get(), flag), E_INVALIDARG);
    EXPECT_EQ(LogonPropertyAccess::setBoolValue(text(u"x", u"1").get(), -1), E_INVALIDARG);
    ULONG count = 0;
    EXPECT_EQ(LogonPropertyAccess::getUIntValue(number(u"n", 12).get(), count), S_OK);
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(LogonPropertyAccess::getUIntValue(boolean(u"n", 1).get(), count), E_INVALIDARG);
    CString shown;
    EXPECT_EQ(LogonPropertyAccess::getStringValue(number(u"n", 12).get(), shown), S_OK);
    EXPECT_EQ(shown, CString(u"12"));
    EXPECT_EQ(LogonPropertyAccess::getStringValue(nullptr, shown), E_INVALIDARG);
    EXPECT_EQ(LogonPropertyAccess::setStringValue(nullptr, shown), E_INVALIDARG);
}

TEST(LogonPropertyAccess, AListOfTextsKeepsItsTextsOnly)
{
    CSStringArray texts;
    ASSERT_EQ(LogonPropertyAccess::getListValues(list(u"l", {u"alpha", LONG(3), u"beta"}).get(), texts), S_OK);
    ASSERT_EQ(texts.getSize(), 2);
    EXPECT_EQ(texts.getAt(0), CString(u"alpha"));
    EXPECT_EQ(texts.getAt(1), CString(u"beta"));

    // Two dimensions: no texts, and no failure.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    VARIANT grid = emptyValue();
    grid.vt = VT_ARRAY | VT_VARIANT;
    grid.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
    ComPtr<IQEProperty> square = item(u"grid", grid, LogonTypeTextList);
    VariantClear(&grid);
    CSStringArray none;
    EXPECT_EQ(LogonPropertyAccess::getListValues(square.get(), none), S_OK);
    EXPECT_EQ(none.getSize(), 0);
    // A text under the list type code, or a list under another code: refused.
    ComPtr<IQEProperty> plain = text(u"l", u"alpha");
    (void)plain->setType(LogonTypeTextList);
    EXPECT_EQ(LogonPropertyAccess::getListValues(plain.get(), none), E_INVALIDARG);
    ComPtr<IQEProperty> untyped = list(u"l", {u"alpha"});
    (void)untyped->setType(10);
    EXPECT_EQ(LogonPropertyAccess::getListValues(untyped.get(), none), E_INVALIDARG);
}

TEST(LogonPropertyAccess, TheControlTypeFollowsTheValueTypeUnlessNamed)
{
    struct Case {
        ComPtr<IQEProperty> property;
        ULONG expected;
    };
    const Case cases[] = {
        {text(u"t", u""), 1},
        {boolean(u"b", 0), 6},
        {with(text(u"t", u""), {number(LogonPropInfo::UiControlType, 7)}), 7},
        {with(boolean(u"b", 0), {number(LogonPropInfo::UiControlType, 0)}), 6},
        {with(text(u"t", u""), {with(text(u"inner", u""), {number(LogonPropInfo::UiControlType, 4)})}), 1},
        {ComPtr<IQEProperty>(), 0},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(LogonPropertyAccess::getControlType(entry.property.get()), entry.expected);
}

} // namespace
