/*
 * Checks the tree that lists custom functions under two roots, the report's own and a
 * repository's, mostly by turning the whole tree into text lines and comparing them with an
 * expected list. Tests add functions to the report, install a repository double where they need
 * one, and then build the item source and the tree over it. The tree works on a reference to the
 * source, so the source is made first and must outlive it. Report functions are there at once,
 * while repository content is read on expansion, the root first and then a folder. The current
 * error and the headless message sink are global and cleared during set-up.
 */
#include "designer/formula/VCustomFunctionItemSource.h"

#include "designer/formula/VItemTree.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "report/formulas/FLCustomFunctionInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/RepositoryDouble.h"
#include "tests/widgets/trees/TreeTestFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace reporttest;
using namespace repositorytest;

namespace {

using TreeLines = std::vector<std::string>;

class CustomFunctionItemSourceTest : public TreeTestFixture {
protected:
    void SetUp() override
    {
        TreeTestFixture::SetUp();
        ClearCurrentError();
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        // The tree window is a child of `owner` and refers to `source`, so it goes first, while
        // both still exist.
        tree.reset();
        ClearCurrentError();
        TreeTestFixture::TearDown();
    }

    // A function whose signature is kept as compiling it would leave it.
    RDCustomFunctionFieldDefinition* function(const char16_t* name, const char16_t* category,
        FLValueType returnType = FLType::Number)
    {
        RDCustomFunctionFieldDefinition* made = nullptr;
        EXPECT_EQ(report.fields->createCustomFunctionField(name, made), 0u);
        made->setFormulaText(u"Function () 1", 0);
        // The filter test depends on this return type: it passes an array type for Listed, which
        // is otherwise made like Twice.
        made->setStoredFunctionInfo(new FLCustomFunctionInfo(returnType));
        // The properties are read, changed and set back as a whole, so those not touched here keep
        // their values.
        CustomFunctionProperties properties = made->getProperties();
        properties.category = category;
        made->setProperties(properties);
        return made;
    }

    void show()
    {
        // Assigning a new source destroys the one before it. A test that calls this twice has to
        // reset the tree in between, or the old tree would refer to a source that is gone.
        source = std::make_unique<VCustomFunctionItemSource>(report.document);
        tree = std::make_unique<VItemTree>(*source);
        ASSERT_TRUE(tree->create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
            RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 260}, &owner, 7, FALSE));
        pump();
    }

    HTREEITEM find(const char16_t* text) const { return tree->findFirst(text, FALSE, FALSE); }

    // One line per item, depth in steps of two: its text, its image, its
    // state image for a report function, "+" for children still to come
    // and "*" when selected.
    TreeLines dump() const
    {
        // Dumping only walks items that are already there and expands nothing, so a folder not yet
        // read shows up as "+" without children and stays unread.
        TreeLines lines;
        for (HTREEITEM root = tree->getRootItem(); root; root = tree->getNextSiblingItem(root))
            dumpItem(root, 0, lines);
        return lines;
    }
    void dumpItem(HTREEITEM item, size_t depth, TreeLines& lines) const
    {
        int image = 0;
        int selected = 0;
        tree->GetItemImage(item, image, selected);
        std::string line = std::string(2 * depth, ' ') + tree->getItemText(item).ToUtf8() + " [" +
            std::to_string(image) + "]";
        // Item data above this constant marks a report function; roots, folders and repository
        // functions print no state. Windows keeps the state image index in bits 12 to 15 of the
        // item state, so a state of 0x3000 prints as s3.
        if (tree->getItemData(item) > VCustomFunctionItemSource::RepositoryFunctionData)
            line += " s" + std::to_string((tree->GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) & 0xF);
        if (tree->childrenNotLoaded(item))
            line += " +";
        if (tree->isSelected(item))
            line += " *";
        lines.push_back(line);
        // Children follow their parent directly, each level two spaces deeper, so the order and
        // indentation of the lines fix the tree's whole shape.
        for (HTREEITEM child = tree->getChildItem(item); child; child = tree->getNextSiblingItem(child))
            dumpItem(child, depth + 1, lines);
    }

    TestModule module;
    TestReport report;
    std::unique_ptr<VCustomFunctionItemSource> source;
    std::unique_ptr<VItemTree> tree;
};

TEST_F(CustomFunctionItemSourceTest, ReportFunctionsGoUnderTheirCategoryFolders)
{
    // A slash in the category makes nested folders: Round2 ends up in Rounding below Math, the
    // same Math folder that holds Abs2.
    function(u"Round2", u"Math/Rounding");
    function(u"Cube", u"math");
    RDCustomFunctionFieldDefinition* used = function(u"Abs2", u"Math");
    // The use changes the function's icon from 2 to 3, as the line for Abs2 shows.
    used->addUse();
    RDCustomFunctionFieldDefinition* shared = function(u"Greeting", u"");
    CustomFunctionProperties connected = shared->getProperties();
    // A function that came from the repository gets state image 1 instead of 3. With its empty
    // category, Greeting stands directly under the root.
    connected.fromRepository = 1;
    shared->setProperties(connected);
    function(u"Upper2", u"Text");
    show();

    // Categories are sorted without regard to case, but a folder is shared
    // only by the same spelling.
    const TreeLines expected = {"Report Custom Functions [4]", "  Greeting [2] s1", "  Math [1]", "    Abs2 [3] s3",
        "    Rounding [1]", "      Round2 [2] s3", "  math [1]", "    Cube [2] s3", "  Text [1]", "    Upper2 [2] s3",
        "Repository Custom Functions [5] +"};
    EXPECT_EQ(dump(), expected);
}

TEST_F(CustomFunctionItemSourceTest, AReportWithoutFunctionsHasNoExpandButtonOnItsRoot)
{
    show();
    // The repository root keeps its "+" although no repository is installed, because nothing is
    // asked of it before the first expansion. The report root's content is known at once, so it
    // has no button when empty.
    const TreeLines expected = {"Report Custom Functions [4]", "Repository Custom Functions [5] +"};
    EXPECT_EQ(dump(), expected);
    EXPECT_FALSE(tree->ItemHasChildren(source->getReportRoot()));
}

TEST_F(CustomFunctionItemSourceTest, AFilterLeavesOutFunctionsTheFormulaCannotCall)
{
    RDCustomFunctionFieldDefinition* used = function(u"Twice", u"");
    used->addUse();
    // Listed drops out for its array type and Hidden, below, for not being exposed in experts.
    // Only Twice passes on both counts.
    function(u"Listed", u"", FLType::NumberArray);
    RDCustomFunctionFieldDefinition* hidden = function(u"Hidden", u"");
    CustomFunctionProperties properties = hidden->getProperties();
    properties.exposedInExperts = 0;
    hidden->setProperties(properties);
    RDFormulaFieldDefinition* formula = report.addFormula(u"Total");

    InstalledRepository installed;
    installed.handle()->store({u"Shared", u"", u"number", u"true", u"Function () 1"});
    // The repository half mirrors the report half: Secret is not exposed and Several returns an
    // array, so Shared alone is left.
    installed.handle()->store({u"Secret", u"", u"number", u"false", u"Function () 1"});
    installed.handle()->store({u"Several", u"", u"numberArray", u"true", u"Function () [1]"});

    source = std::make_unique<VCustomFunctionItemSource>(report.document);
    // The filter has to be set before the tree is created, as creating it already inserts the
    // report's functions. That is why this test builds the tree itself instead of calling `show`.
    source->setFilterFormula(formula);
    tree = std::make_unique<VItemTree>(*source);
    ASSERT_TRUE(tree->create(WS_VISIBLE | TVS_HASBUTTONS, RECT{treeLeft, treeTop, 300, 260}, &owner, 7, FALSE));
    tree->expandItem(source->getRepositoryRoot(), TRUE);
    HTREEITEM folder = tree->getChildItem(source->getRepositoryRoot());
    ASSERT_NE(folder, nullptr);
    tree->expandItem(folder, TRUE);

    // The function in use is not marked so while filtered, and keeps its one use.
    const TreeLines expected = {"Report Custom Functions [4]", "  Twice [2] s3", "Repository Custom Functions [5]",
        "  " + tree->getItemText(folder).ToUtf8() + " [7]", "    Shared [2]"};
    EXPECT_EQ(dump(), expected);
    EXPECT_EQ(used->getUseCount(), 1);
    // Hidden was looked at and left out, and the look must not leave a use behind.
    EXPECT_EQ(hidden->getUseCount(), 0);
}

TEST_F(CustomFunctionItemSourceTest, RepositoryFoldersAreReadWhenExpandedAndKept)
{
    InstalledRepository installed;
    installed.handle()->store({u"Tax", u"Finance/Rates", u"number", u"true", u"Function () 0.2"});
    installed.handle()->store({u"Fee", u"Finance", u"currency", u"true", u"Function () $1"});
    // An empty category puts Banner directly into the repository's folder, next to the category
    // folder Finance.
    installed.handle()->store({u"Banner", u"", u"string", u"true", u"Function () 'x'"});
    show();
    HTREEITEM root = source->getRepositoryRoot();
    tree->expandItem(root, TRUE);
    pump();
    HTREEITEM folder = tree->getChildItem(root);
    ASSERT_NE(folder, nullptr);
    const std::string folderName = tree->getItemText(folder).ToUtf8();
    // Reading goes one level at a time: expanding the root lists the folder, but its functions
    // wait until the folder itself is expanded.
    EXPECT_TRUE(tree->childrenNotLoaded(folder));
    tree->expandItem(folder, TRUE);
    pump();

    const TreeLines expected = {"Report Custom Functions [4]", "Repository Custom Functions [5]",
        "  " + folderName + " [7]", "    Banner [2]", "    Finance [1]", "      Fee [2]", "      Rates [1]",
        "        Tax [2]"};
    EXPECT_EQ(dump(), expected);
    ASSERT_EQ(source->getFolderCache().getSize(), 1);
    // The kept copy is a flat list: Tax, Fee and Banner are all in the one entry, whatever their
    // categories, and the category folders are built from it.
    EXPECT_EQ(source->getFolderCache().entry(0)->functions.getSize(), 3);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());

    // A function dropped from the kept copy goes when the folder is rebuilt,
    // without another read of the repository.
    const int queries = installed.handle()->calls(Operation::query);
    // Folders are kept under their upper-case names, so the item's text is converted before the
    // lookup.
    RepositoryInfo* cached = source->getFolderCache().find(tree->getItemText(folder).MakeUpper());
    ASSERT_NE(cached, nullptr);
    for (int32_t i = 0; i < cached->functions.getSize(); ++i) {
        if (cached->functions.entry(i)->name == u"Fee") {
            delete cached->functions.entry(i);
            cached->functions.removeAt(i);
            // Removing an entry changes the list being walked, and there is only one Fee, so the
            // loop stops here.
            break;
        }
    }
    source->refreshRepositoryFolder(tree->getItemText(folder));
    // Finance remains although its own function is gone, because Rates below it still holds Tax.
    const TreeLines refreshed = {"Report Custom Functions [4]", "Repository Custom Functions [5]",
        "  " + folderName + " [7]", "    Banner [2]", "    Finance [1]", "      Rates [1]", "        Tax [2]"};
    EXPECT_EQ(dump(), refreshed);
    EXPECT_EQ(installed.handle()->calls(Operation::query), queries);
}

TEST_F(CustomFunctionItemSourceTest, AnUnreachableRepositoryIsReportedAndLosesItsExpandButton)
{
    // Two causes must look the same to the user: no repository installed at all, and an installed
    // one that refuses to give its name.
    for (const bool installedWithHandle : {false, true}) {
        SCOPED_TRACE(installedWithHandle);
        GetHeadlessMessageSink().clear();
        // The optional installs a repository only in the second pass and removes it again at the
        // end of that pass.
        std::optional<InstalledRepository> installed;
        if (installedWithHandle) {
            installed.emplace();
            installed->handle()->refuse(Operation::name, E_FAIL);
        }
        show();
        HTREEITEM root = source->getRepositoryRoot();
        tree->expandItem(root, TRUE);
        pump();
        ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
        EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text, u"Repository services are not available.");
        EXPECT_NE(GetHeadlessMessageSink().shown()[0].style & MB_ICONEXCLAMATION, 0u);
        // After the failed read the root loses its expand button, so expanding it does not look
        // possible any more.
        EXPECT_FALSE(tree->ItemHasChildren(root));
        EXPECT_EQ(tree->getChildItem(root), nullptr);
        // The next pass calls `show` again, which replaces the source, so the tree on the old one
        // is dropped first.
        tree.reset();
        ClearCurrentError();
    }
}

TEST_F(CustomFunctionItemSourceTest, RefreshShowsNewFunctionsAndKeepsTheSelection)
{
    function(u"Beta", u"Tools");
    show();
    // An empty second argument names no root, so the function is looked for without that
    // restriction.
    source->selectByName(u"Beta", CString());
    function(u"Alpha", u"Tools");
    function(u"Gamma", u"Other/Deep");
    // Alpha and Gamma were added after the tree was filled and appear only now. Items are inserted
    // before and after the selected one, yet Beta must still be selected.
    source->refresh();

    const TreeLines expected = {"Report Custom Functions [4]", "  Other [1]", "    Deep [1]", "      Gamma [2] s3",
        "  Tools [1]", "    Alpha [2] s3", "    Beta [2] s3 *", "Repository Custom Functions [5] +"};
    EXPECT_EQ(dump(), expected);

    // A name below another root is looked for there only.
    source->selectByName(u"Gamma", u"Repository Custom Functions");
    // A name that is not found leaves the selection where it was.
    EXPECT_TRUE(tree->isSelected(find(u"Beta")));
    source->selectByName(u"Gamma", u"Report Custom Functions");
    EXPECT_TRUE(tree->isSelected(find(u"Gamma")));
}

TEST_F(CustomFunctionItemSourceTest, ARepositoryFunctionIsReadIntoANewDefinition)
{
    InstalledRepository installed;
    installed.handle()->store({u"Tax", u"Finance/Rates", u"number", u"true", u"Function (x) x * 0.2"});
    RDCustomFunctionFieldDefinition* local = function(u"Local", u"");
    show();
    tree->expandItem(source->getRepositoryRoot(), TRUE);
    HTREEITEM folder = tree->getChildItem(source->getRepositoryRoot());
    ASSERT_NE(folder, nullptr);
    tree->expandItem(folder, TRUE);
    HTREEITEM tax = find(u"Tax");
    ASSERT_NE(tax, nullptr);

    CString folderName;
    CString category;
    source->locateRepositoryFunction(tax, folderName, category);
    EXPECT_EQ(folderName, tree->getItemText(folder));
    // The category is put together again from the folders above the item, Finance and Rates,
    // joined by a slash; the repository's folder is given separately and is not part of it.
    EXPECT_EQ(category, CString(u"Finance/Rates"));

    bool isRepository = false;
    // A function read from the repository is a new object that the caller owns, hence the
    // unique_ptr.
    std::unique_ptr<RDCustomFunctionFieldDefinition> read(source->loadRepositoryFunctionForItem(tax, isRepository));
    EXPECT_TRUE(isRepository);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getName(), CString(u"Tax"));
    EXPECT_EQ(read->getFormulaText(), CString(u"Function (x) x * 0.2"));
    // Still one, namely Local: reading a repository function does not add it to the report.
    EXPECT_EQ(report.fields->getNCustomFunctionFields(), 1);

    // For a report function the result is the report's own object, so it must not be deleted.
    // `isRepository` tells the caller which of the two cases it has.
    EXPECT_EQ(source->loadRepositoryFunctionForItem(find(u"Local"), isRepository), local);
    EXPECT_FALSE(isRepository);
    EXPECT_EQ(source->getItemObject(*tree, source->getReportRoot()), nullptr);

    // A function the repository no longer holds reads as none.
    installed.handle()->refuse(Operation::open, E_FAIL);
    // Tax was read successfully above, so the null shows that the repository is opened again for
    // each request instead of the earlier result being reused.
    EXPECT_EQ(source->getItemObject(*tree, tax), nullptr);
}

} // namespace
