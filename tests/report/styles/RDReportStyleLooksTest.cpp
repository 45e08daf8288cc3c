// The looks a report format style gives its objects, row by row of the
// style's border table, and those of the report title and the total label.
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/styles/RDReportStyle.h"
#include "report/styles/RDReportStyleLooks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Named in the traces; found beside the type it prints.
namespace RDReportStyle {
// The header flag is tested before the report footer flag, so a placement with neither prints as a
// plain group footer. SummaryInFirstFooter reads "summary first footer", and FirstHeaderOfWizard16
// reads "object first header (wizard 16)".
std::ostream& operator<<(std::ostream& out, const Placement& at)
{
    return out << (at.summary ? "summary " : "object ") << (at.firstGroup ? "first " : "")
               << (at.header ? "header" : at.reportFooter ? "report footer" : "footer")
               << (at.groupLayoutWizard ? " (wizard 16)" : "");
}
} // namespace RDReportStyle

namespace {

using namespace RDReportStyle;
using Side = RDAdornmentTypeInterface::Side;

// The lines of a look as "LRTB" with '-' unset, '0' none, '1' single, '2'
// double, then 's' when it sets a drop shadow.
std::string linesOf(const ObjectLook& look)
{
    std::string text;
    // A line that is unset and a line set to none are different answers, so they get different
    // characters. The digit comes from adding the value to '0', which holds for one-digit values
    // only.
    for (const auto& line : look.lines)
        text += line ? static_cast<char>('0' + *line) : '-';
    // A shadow left unset and a shadow set to false both add nothing, so the expected strings
    // cannot tell those two apart.
    if (look.dropShadow && *look.dropShadow)
        text += 's';
    return text;
}

struct Row {
    int32_t style;
    Placement at;
    const char* lines;
    uint32_t textColour;
    // Empty means that the look must leave the border colour unset. The comparison is between
    // optionals, so an empty value does not match a border colour that was set to Black.
    std::optional<uint32_t> borderColour;
};

// Placements: a summary or another object, first group or not, header,
// group footer or report footer.
constexpr Placement SummaryInFirstFooter{true, true, false, false, false};
constexpr Placement SummaryInInnerFooter{true, false, false, false, false};
constexpr Placement FirstHeader{false, true, true, false, false};
constexpr Placement InnerHeader{false, false, true, false, false};
constexpr Placement InnerFooterObject{false, false, false, false, false};
constexpr Placement SummaryInReportFooter{true, false, false, true, false};
// Differs from FirstHeader in the last flag alone. Under Standard that flag turns the bottom line
// from single ("---1") into an explicit none ("---0").
constexpr Placement FirstHeaderOfWizard16{false, true, true, false, true};

TEST(ReportStyleLooksTest, EachStyleBordersItsObjectsByWhereTheySit)
{
    // The same place can give opposite lines in two styles, so pairs of rows matter: a summary in
    // the first footer is "--11" in Standard but "---1" in LeadingBreak.
    const Row rows[] = {
        {Standard, SummaryInInnerFooter, "--1-", Black, {}},
        {Standard, SummaryInFirstFooter, "--11", Black, {}},
        {Standard, FirstHeader, "---1", Black, {}},
        {Standard, FirstHeaderOfWizard16, "---0", Black, {}},
        {Standard, InnerFooterObject, "----", Black, {}},
        {Standard, SummaryInReportFooter, "---2", Black, {}},
        {LeadingBreak, SummaryInInnerFooter, "--1-", Black, {}},
        {LeadingBreak, SummaryInFirstFooter, "---1", Black, {}},
        {LeadingBreak, InnerHeader, "---1", Black, {}},
        {LeadingBreak, FirstHeader, "----", Black, {}},
        {LeadingBreak, SummaryInReportFooter, "--12", Black, {}},
        {TrailingBreak, InnerFooterObject, "--1-", Black, {}},
        {TrailingBreak, SummaryInFirstFooter, "---1", Black, {}},
        {TrailingBreak, SummaryInReportFooter, "---2", Black, {}},
        {Table, SummaryInFirstFooter, "----", Black, {}},
        {DropTable, InnerHeader, "----", Black, {}},
        {ExecutiveLeadingBreak, SummaryInInnerFooter, "1111s", Black, {}},
        {ExecutiveLeadingBreak, InnerFooterObject, "----", Black, {}},
        {ExecutiveLeadingBreak, SummaryInReportFooter, "2222s", Black, {}},
        {ExecutiveTrailingBreak, InnerFooterObject, "1111s", Black, {}},
        {Shading, InnerFooterObject, "----s", Black, {}},
        {RedBlueBorder, SummaryInFirstFooter, "---1", Navy, Navy},
        {RedBlueBorder, SummaryInInnerFooter, "--1-", Black, {}},
        {MaroonTealBox, FirstHeader, "1111s", Navy, Teal},
        {MaroonTealBox, InnerHeader, "1111s", Teal, Navy},
        {MaroonTealBox, SummaryInReportFooter, "2222s", Navy, Maroon},
        {MaroonTealBox, InnerFooterObject, "----", Teal, Navy},
    };
    for (const Row& row : rows) {
        // The trace names the style number and the placement, since a failed comparison below
        // would not say which row it came from.
        SCOPED_TRACE(::testing::Message() << "style " << row.style << ", " << row.at);
        ObjectLook look = sectionObjectLook(row.style, row.at);
        EXPECT_EQ(linesOf(look), row.lines);
        EXPECT_EQ(look.textColour, row.textColour);
        EXPECT_EQ(look.borderColour, row.borderColour);
        // The background has no column in the table because one style sets it. Silver is expected
        // for Shading, and for the other styles the background must stay unset, not merely be
        // white.
        EXPECT_EQ(look.background, row.style == Shading ? std::optional<uint32_t>(Silver) : std::nullopt);
    }
}

// These two looks take the style alone and no placement, so one row per style is enough.
TEST(ReportStyleLooksTest, TheTitleAndTheTotalLabelHaveLooksOfTheirOwn)
{
    struct Own {
        int32_t style;
        const char* title;
        const char* label;
        // One colour serves both checks: within a style the title and the label must share their
        // text colour.
        uint32_t textColour;
    };
    // "0000" for the titles of Standard and Table demands four lines explicitly set to none, while
    // "----" demands that the look says nothing about them.
    for (const Own& own : {Own{Standard, "0000", "---2", Black}, Own{Table, "0000", "----", Black},
             Own{ExecutiveLeadingBreak, "1111s", "2222s", Black}, Own{ExecutiveTrailingBreak, "1111s", "----", Black},
             Own{Shading, "----s", "----s", Black}, Own{RedBlueBorder, "----", "----", Navy},
             Own{MaroonTealBox, "1111s", "2222s", Navy}}) {
        SCOPED_TRACE(own.style);
        ObjectLook title = reportTitleLook(own.style);
        ObjectLook label = totalLabelLook(own.style);
        EXPECT_EQ(linesOf(title), own.title);
        EXPECT_EQ(linesOf(label), own.label);
        EXPECT_EQ(title.textColour, own.textColour);
        EXPECT_EQ(label.textColour, own.textColour);
        // MaroonTealBox is the one style here whose title and label differ in border colour,
        // although their text colour is the same.
        if (own.style == MaroonTealBox) {
            EXPECT_EQ(title.borderColour, Teal);
            EXPECT_EQ(label.borderColour, Maroon);
        }
    }
}

} // namespace
