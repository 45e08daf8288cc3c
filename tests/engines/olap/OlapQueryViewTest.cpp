/*
 * Exercises a query view as a plain object and as XML. Dimensions are moved between the
 * orientations 1 to 3, a view may rest on another through source, and a chain of such views is
 * saved as one text per view and read back. The last test gives the loader malformed texts and
 * checks that the view passed in keeps its name and dimensions.
 */
#include "engines/olap/OlapQueryView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::shared_ptr<olap::QueryView> viewNamed(const std::string& name, std::shared_ptr<olap::QueryView> source)
{
    auto view = std::make_shared<olap::QueryView>();
    view->name = name;
    view->cube = "Sales";
    view->source = std::move(source);
    return view;
}

TEST(OlapQueryViewTest, DimensionsMoveBetweenOrientations)
{
    olap::QueryView view;
    EXPECT_TRUE(view.moveDimension("Time", olap::QueryView::Rows, -1));
    // Positions count from 1, so Product goes ahead of Time, which -1 had appended to the rows.
    EXPECT_TRUE(view.moveDimension("Product", olap::QueryView::Rows, 1));
    // Position 5 is past the end of an empty orientation and is still accepted.
    EXPECT_TRUE(view.moveDimension("Geography", olap::QueryView::Columns, 5));
    EXPECT_EQ(view.dimensions(2), (std::vector<std::string>{"Product", "Time"}));
    // A dimension stands in one orientation at a time, so this also takes Time off the rows.
    EXPECT_TRUE(view.moveDimension("Time", olap::QueryView::Slicer, -1));
    EXPECT_EQ(view.dimensions(2), (std::vector<std::string>{"Product"}));
    EXPECT_EQ(view.dimensions(3), (std::vector<std::string>{"Time"}));
    EXPECT_FALSE(view.moveDimension("Time", 4, -1));
    EXPECT_FALSE(view.moveDimension("", 1, -1));
    EXPECT_TRUE(view.dimensions(0).empty());
}

TEST(OlapQueryViewTest, AChainOfThreeViewsRoundTrips)
{
    auto deepest = viewNamed("lmwViewpoint0", nullptr);
    deepest->moveDimension("Time", olap::QueryView::Rows, -1);
    auto middle = viewNamed("middle", deepest);
    middle->moveDimension("Geography", olap::QueryView::Columns, -1);
    middle->moveDimension("Product", olap::QueryView::Slicer, -1);
    auto top = viewNamed("grid & <view>", middle);
    top->moveDimension("Time", olap::QueryView::Rows, -1);
    top->moveDimension("Product", olap::QueryView::Rows, -1);

    // The texts run from the deepest view to the top one: texts[0] is lmwViewpoint0, texts[2] the
    // view the save began with.
    const std::vector<std::string> texts = olap::SaveQueryViewChain(*top);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("name=\"lmwViewpoint0\""), std::string::npos) << texts[0];
    EXPECT_NE(texts[2].find("<lmwQueryView name=\"grid &amp; &lt;view&gt;\""), std::string::npos) << texts[2];

    const std::shared_ptr<olap::QueryView> read = olap::LoadQueryViewChain(texts);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "grid & <view>");
    // Kind 2 is a view over another view, kind 1 a view over the cube.
    EXPECT_EQ(read->sourceKind(), 2);
    EXPECT_EQ(read->dimensions(2), (std::vector<std::string>{"Time", "Product"}));
    ASSERT_TRUE(read->source);
    EXPECT_EQ(read->source->name, "middle");
    EXPECT_EQ(read->source->dimensions(1), (std::vector<std::string>{"Geography"}));
    EXPECT_EQ(read->source->dimensions(3), (std::vector<std::string>{"Product"}));
    ASSERT_TRUE(read->source->source);
    EXPECT_EQ(read->source->source->name, "lmwViewpoint0");
    EXPECT_EQ(read->source->source->sourceKind(), 1);
    // Saving what was read gives the same texts again, which also covers what is not compared one
    // by one.
    EXPECT_EQ(olap::SaveQueryViewChain(*read), texts);
    // A view over the cube is a chain of one.
    EXPECT_EQ(olap::SaveQueryViewChain(*deepest).size(), 1u);
    EXPECT_FALSE(olap::LoadQueryViewChain({}));
}

TEST(OlapQueryViewTest, ATextThatIsNoViewChangesNothing)
{
    // Among these are an orientation outside 1 to 3, one given twice, and a dimension T placed on
    // two of them.
    const char* const texts[] = {
        "",
        "<lmwQueryView name=\"a\"",
        "<other/>",
        "<lmwQueryView><orientation index=\"4\"/></lmwQueryView>",
        "<lmwQueryView><orientation index=\"1\"/><orientation index=\"1\"/></lmwQueryView>",
        "<lmwQueryView><orientation index=\"1\"><dimension name=\"T\"/></orientation>"
        "<orientation index=\"2\"><dimension name=\"T\"/></orientation></lmwQueryView>",
        "<lmwQueryView><orientation index=\"1\"><dimension/></orientation></lmwQueryView>",
        "<lmwQueryView><rows/></lmwQueryView>",
        "<!DOCTYPE v [<!ENTITY e \"x\">]><lmwQueryView name=\"&e;\"/>",
        "<lmwQueryView><orientation index=\"1\"><dimension name=\"T\"><a><b><c><d><e><f><g/></f></e></d></c></b></a>"
        "</dimension></orientation></lmwQueryView>",
    };
    for (const char* text : texts) {
        olap::QueryView view;
        view.name = "kept";
        view.moveDimension("Time", olap::QueryView::Rows, -1);
        EXPECT_FALSE(olap::LoadQueryViewXml(text, view)) << text;
        EXPECT_EQ(view.name, "kept") << text;
        EXPECT_EQ(view.dimensions(2), (std::vector<std::string>{"Time"})) << text;
    }
    // The blanks alone reach MaxViewXmlBytes, so the tags push the text over it.
    std::string large = "<lmwQueryView name=\"a\">" + std::string(olap::MaxViewXmlBytes, ' ') + "</lmwQueryView>";
    olap::QueryView view;
    EXPECT_FALSE(olap::LoadQueryViewXml(large, view));
    // One unreadable text refuses the whole chain, even after one the saver wrote itself.
    EXPECT_FALSE(olap::LoadQueryViewChain({olap::SaveQueryViewXml(view), "<broken"}));
}

} // namespace
