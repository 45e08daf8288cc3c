/*
 * Checks the table of sixteen standard colours against the style sheet keywords: each entry's
 * name, loaded from the string resources, its value and its index when looked up by colour.
 * Colours outside the table must give the name "Custom" and the index -1.
 */
#include "widgets/colours/StandardColours.h"

#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/CString.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// "#RRGGBB" of a 0x00BBGGRR colour.
std::string standardColoursCss(COLORREF colour)
{
    // Room for "#", six digits and the closing null.
    char text[8];
    // Red is the lowest byte, so 0x000080 gives "#800000".
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

} // namespace

TEST(StandardColoursTest, TheSixteenNamedColoursAreTheBasicColourKeywords)
{
    // The names come from the string table of the current resource handle, so the module's own is
    // set before any is loaded.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(ModuleInstanceHandle());
    // The sixteen basic colour keywords of style sheets, in the table's order.
    const std::pair<const char*, const char*> keywords[] = {
        {"Black", "#000000"}, {"Maroon", "#800000"}, {"Green", "#008000"},   {"Olive", "#808000"},
        {"Navy", "#000080"},  {"Purple", "#800080"}, {"Teal", "#008080"},    {"Gray", "#808080"},
        {"Silver", "#C0C0C0"}, {"Red", "#FF0000"},   {"Lime", "#00FF00"},    {"Yellow", "#FFFF00"},
        {"Blue", "#0000FF"},  {"Fuchsia", "#FF00FF"}, {"Aqua", "#00FFFF"},   {"White", "#FFFFFF"},
    };
    // Fatal, because the loop indexes the table by the keywords' count.
    ASSERT_EQ(StandardColours().size(), std::size(keywords));
    for (size_t i = 0; i < std::size(keywords); ++i) {
        const StandardColour& colour = StandardColours()[i];
        CString name;
        ASSERT_TRUE(name.LoadString(colour.nameId));
        EXPECT_EQ(name.ToUtf8(), keywords[i].first);
        EXPECT_EQ(standardColoursCss(colour.colour), keywords[i].second) << keywords[i].first;
        // Looking a colour up must lead back to its own index, which also shows that no earlier
        // entry has the same value.
        EXPECT_EQ(FindStandardColour(colour.colour), static_cast<int>(i));
    }
    EXPECT_EQ(StandardColours()[1].colour, 0x000080u); // Maroon
    EXPECT_EQ(StandardColours()[4].colour, 0x800000u); // Navy
    CString custom;
    ASSERT_TRUE(custom.LoadString(StandardColourNameId(0x123456)));
    EXPECT_EQ(custom.ToUtf8(), "Custom");
    // The marks of the colour lists make another colour.
    EXPECT_EQ(FindStandardColour(0x2C0C0C0), -1);
    AfxSetResourceHandle(previous);
}
