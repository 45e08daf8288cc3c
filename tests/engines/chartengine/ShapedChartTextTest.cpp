// Chart texts of any script: with the platform's shaped text lent to the
// engine (as the host lends it), names outside ASCII are drawn in their own
// letters, not as question marks.
#include "engines/chartengine/CEDraw.h"
#include "engines/chartengine/CEText.h"
#include "platform/gdi/ShapedText.h"
#include "tests/engines/chartengine/ChartFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace chartengine;

namespace {

constexpr int32_t ShapedWidth = 640;
constexpr int32_t ShapedHeight = 480;

// The platform's text, lent for one test.
class LentShapedText {
public:
    LentShapedText() { SetChartTextFunctions(&functions); }
    ~LentShapedText() { SetChartTextFunctions(nullptr); }
    LentShapedText(const LentShapedText&) = delete;
    LentShapedText& operator=(const LentShapedText&) = delete;

private:
    static constexpr ChartTextFunctions functions{&gdi::ShapedTextWidth, &gdi::DrawShapedText};
};

CEGraph namedChart(const char16_t* const (&names)[3])
{
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, 2, 8);
    for (int32_t group = 0; group < 3; ++group)
        graph.setGroupLabel(group, names[group]);
    graph.setGroupLabel(3, u"Delta");
    graph.setSeriesLabel(0, names[0]);
    graph.setTitle(TitleKind::Title, names[2]);
    return graph;
}

// "Zürich", "Łódź" and "東京" under their bands (and in the legend and the
// title) give ink of other shapes than "Z?rich", "??d?" and "??" do, and
// the same names give the same pixels.
TEST(ShapedChartText, NamesOutsideAsciiAreNotQuestionMarks)
{
    const LentShapedText lent;
    const char16_t* const cities[3] = {u"Zürich", u"Łódź", u"東京"};
    // What a drawing that writes "?" for every character outside ASCII shows.
    const char16_t* const marks[3] = {u"Z?rich", u"??d?", u"??"};
    const CEGraph named = namedChart(cities);
    const CEGraph questioned = namedChart(marks);
    TemporaryFolder folder;
    const std::string namedPath = (folder.path() / "named.png").string();
    const std::string marksPath = (folder.path() / "marks.png").string();
    ASSERT_TRUE(DrawGraphToPng(named, ShapedWidth, ShapedHeight, namedPath));
    ASSERT_TRUE(DrawGraphToPng(questioned, ShapedWidth, ShapedHeight, marksPath));
    const GraphLayout layout = LayoutGraph(named, ChartRect{0, 0, ShapedWidth, ShapedHeight});
    for (int16_t group = 0; group < 3; ++group) {
        const DetailNode* label = layout.find(objects::GroupLabel, NoIndex, group);
        ASSERT_NE(label, nullptr) << group;
        EXPECT_EQ(label->text, cities[group]);
        // The pixels of the name's box, inked in one picture and not the other.
        std::vector<bool> inked;
        charttest::forPixels(namedPath, label->left, label->top, label->right, label->bottom,
            [&](int, int, bool ink) { inked.push_back(ink); });
        size_t index = 0, differing = 0, ink = 0;
        charttest::forPixels(marksPath, label->left, label->top, label->right, label->bottom, [&](int, int, bool mark) {
            ink += inked[index] ? 1 : 0;
            differing += inked[index++] != mark ? 1 : 0;
        });
        EXPECT_GT(ink, 30u) << group;
        EXPECT_GT(differing, ink / 3) << group;
    }
    // The drawing is the same for the same names.
    const std::string againPath = (folder.path() / "again.png").string();
    ASSERT_TRUE(DrawGraphToPng(named, ShapedWidth, ShapedHeight, againPath));
    const DetailNode* label = layout.find(objects::GroupLabel, NoIndex, 2);
    EXPECT_EQ(charttest::inkIn(againPath, label->left, label->top, label->right, label->bottom).count,
        charttest::inkIn(namedPath, label->left, label->top, label->right, label->bottom).count);
}

// The lent text measures the names it draws: a box is as long as its
// shaped text, so a wide script's name takes more room than a narrow one.
TEST(ShapedChartText, BoxesFollowTheShapedWidths)
{
    const LentShapedText lent;
    const double narrow = TextLength(u"iiii", 12.0);
    const double wide = TextLength(u"東京東京", 12.0);
    EXPECT_GT(wide, 1.5 * narrow);
}

} // namespace
