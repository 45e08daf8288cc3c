// The function and operator trees as an editor fills them: the tree's
// hierarchy from the catalogue, the formatting part by kind of value, the
// report's alerts, what the custom function editor leaves out, the kept
// list and the syntax change, and the words of the context help.
#include "designer/formula/VFuncItemSource.h"

#include "designer/formula/VFormulaCatalogue.h"
#include "designer/formula/VOpItemSource.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/widgets/trees/TreeTestFixture.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fills one real tree control from a function or operator source and then walks it by caption to
// compare folders, leaves and the text a leaf inserts. A source is set up first (field manager,
// format context, syntax, kept list), and refresh then builds its items and puts them in the tree.
// Tests often refresh several sources into the same tree, so each look at the tree concerns the
// source refreshed last. Item data is read only while the source that filled the tree is still in
// scope.
class FuncItemSourceTest : public TreeTestFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the tree is created as a child of the owner window.
        TreeTestFixture::SetUp();
        ASSERT_TRUE(tree.create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, RECT{treeLeft, treeTop, 300, 280},
                                &owner, 7, FALSE));
    }
    void TearDown() override
    {
        // An error left by a test is cleared so that it does not show up in the next one.
        ClearCurrentError();
        TreeTestFixture::TearDown();
    }
    // Lists direct children only, in tree order, so comparing the result checks the order as well
    // as the names.
    std::vector<std::string> childrenOf(HTREEITEM item) const
    {
        std::vector<std::string> texts;
        for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child))
            texts.push_back(tree.getItemText(child).ToUtf8());
        return texts;
    }
    // The child of `parent` with the text; null when there is none.
    HTREEITEM child(HTREEITEM parent, const std::string& text) const
    {
        for (HTREEITEM item = tree.getChildItem(parent); item; item = tree.getNextSiblingItem(item)) {
            if (tree.getItemText(item).ToUtf8() == text)
                return item;
        }
        return nullptr;
    }
    const VFormulaExampleListItem* itemOf(HTREEITEM item) const
    {
        // Sources store a pointer to their list item as the item data, on folders as well as
        // leaves; the cast is valid only for items a source has added.
        return reinterpret_cast<const VFormulaExampleListItem*>(tree.getItemData(item));
    }

    // Declared before the tree, so it exists before the tree is made and is destroyed after it.
    TestModule module;
    CSTreeCtrl tree;
};

TEST_F(FuncItemSourceTest, AnOrdinaryFormulaListsTheCategoriesThenTheAlerts)
{
    // The argument is true for the custom function editor and false for other formulas.
    VFuncItemSource source(false);
    // The second argument asks for sorting; with FALSE the categories stay in the source's own
    // order, as listed below.
    ASSERT_EQ(source.refresh(tree, FALSE), 0u);
    HTREEITEM root = tree.getRootItem();
    EXPECT_EQ(tree.getItemText(root).ToUtf8(), "Functions");
    EXPECT_EQ(childrenOf(root),
              (std::vector<std::string>{"Math", "Summary", "Financial", "Strings", "Date and Time", "Date Ranges",
                                        "Arrays", "Ranges", "Type Conversion", "Programming Shortcuts",
                                        "Evaluation Time", "Print State", "Document Properties", "Alerts"}));
    // A function with several forms is a folder with one leaf for each form.
    HTREEITEM round = child(child(root, "Math"), "Round");
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(childrenOf(round), (std::vector<std::string>{"Round (x)", "Round (x, #places)"}));
    const VFormulaExampleListItem* leaf = itemOf(tree.getChildItem(round));
    EXPECT_TRUE(leaf->isChoosable());
    // The "!" marks where the caret goes once the text is inserted; it is not part of the formula.
    EXPECT_EQ(leaf->getFormulaText(), CString(u"Round (!)"));
    EXPECT_EQ(leaf->getHelpNumber(), 4u);
    EXPECT_FALSE(itemOf(round)->isChoosable()) << "a folder inserts nothing";
    // No field manager is set, so the three functions stand here without a folder of alert names.
    EXPECT_EQ(childrenOf(child(root, "Alerts")),
              (std::vector<std::string>{"IsAlertEnabled (alertName)", "IsAlertTriggered (alertName)",
                                        "AlertMessage (alertName)"}));
    // The root and the folders have entries in the list too, not only the leaves: the kept list
    // test finds its size equal to the tree's item count.
    EXPECT_EQ(source.getItems().getSize(), 547 + 4);
}

TEST_F(FuncItemSourceTest, TheKeywordMapGivesTheLastRowOfAWordAndTheOperatorKeywords)
{
    VFuncItemSource functions(false);
    ASSERT_EQ(functions.refresh(tree, FALSE), 0u);
    uint32_t arraySum = 0;
    // There is no break, so the last row captioned "Sum (x)" wins, which is the rule the keyword
    // map is checked for.
    for (const VCatalogueRow& row : VFunctionCatalogue(0)) {
        if (std::u16string(row.caption) == u"Sum (x)")
            arraySum = row.helpNumber;
    }
    // 0 is also the answer for an unknown word, so without this check a missing row could match a
    // failed lookup.
    ASSERT_NE(arraySum, 0u);
    EXPECT_EQ(functions.lookupHelpNumber(u"SUM"), arraySum) << "the array Sum, added after the summary ones";
    EXPECT_EQ(functions.lookupHelpNumber(u"ABS"), 1u);
    EXPECT_EQ(functions.lookupHelpNumber(u"LMPI"), 15u);
    EXPECT_EQ(functions.lookupHelpNumber(u"ISALERTENABLED"), 572u);
    EXPECT_EQ(functions.lookupHelpNumber(u"abs"), 0u) << "words are looked up in upper case";
    EXPECT_EQ(functions.lookupHelpNumber(u"NOSUCH"), 0u);

    VOpItemSource operators(false, false);
    ASSERT_EQ(operators.refresh(tree, FALSE), 0u);
    // The three words belong to one construct and lead to the same help number.
    for (const char16_t* word : {u"IF", u"THEN", u"ELSE"})
        EXPECT_EQ(operators.lookupHelpNumber(word), 70u) << CString(word).ToUtf8();
    EXPECT_EQ(operators.lookupHelpNumber(u"MOD"), 7u);
    EXPECT_EQ(operators.lookupHelpNumber(u"NOT"), 31u);
    // With no parenthesis to end the word, the punctuation stays in the key, so the lookup needs
    // ":=;" as well.
    EXPECT_EQ(operators.lookupHelpNumber(u"BOOLEANVAR:=;"), 85u) << "a text without \"(\" is its whole word";
}

TEST_F(FuncItemSourceTest, AFormattingFormulaListsTheConstantsOfItsKindOfValue)
{
    struct Case {
        int32_t formatKind;
        std::vector<std::string> formattingPart;
        const char* constants;
        size_t constantCount;
    };
    // Kinds 1 and 2 both get colours, but 17 against 18, as kind 1 cannot take NoColor. A null
    // folder name stands for a kind without constants of its own.
    const std::vector<Case> cases = {
        {1, {"DefaultAttribute"}, "Color Constants", 17},
        {2, {"DefaultAttribute"}, "Color Constants", 18},
        {3, {"DefaultAttribute"}, "Horizontal Alignment Constants", 5},
        {34, {"DefaultAttribute"}, "Font Style Constants", 4},
        {36, {"DefaultAttribute"}, "Reading Order", 2},
        {22, {"DefaultAttribute"}, nullptr, 0},
        {31, {"DefaultAttribute"}, nullptr, 0},
    };
    for (const Case& c : cases) {
        VFuncItemSource source(false);
        // The context has to be set before refresh, which builds the items from it.
        source.setFormatContext(c.formatKind, false, nullptr, VFuncItemSource::AllGridNames, 0);
        ASSERT_EQ(source.refresh(tree, FALSE), 0u);
        HTREEITEM root = tree.getRootItem();
        // The formatting part comes before the ordinary categories.
        EXPECT_EQ(tree.getItemText(tree.getChildItem(root)).ToUtf8(), "Formatting Functions") << c.formatKind;
        HTREEITEM formatting = child(root, "Formatting Functions");
        EXPECT_EQ(childrenOf(formatting), c.formattingPart) << c.formatKind;
        HTREEITEM constants = c.constants ? child(root, c.constants) : nullptr;
        if (c.constants) {
            ASSERT_NE(constants, nullptr) << c.formatKind;
            EXPECT_EQ(childrenOf(constants).size(), c.constantCount) << c.formatKind;
        }
        // The 14 are the categories of an ordinary formula, Math to Alerts. Kind 1 adds the
        // formatting and colour folders, which makes 16; kind 22 adds only the first, which makes
        // 15.
        EXPECT_EQ(childrenOf(root).size(), (c.constants ? 2u : 1u) + 14u) << c.formatKind;
    }
    VFuncItemSource noColour(false);
    // The true adds CurrentFieldValue, which the rows above, passing false, do not list.
    noColour.setFormatContext(1, true, nullptr, VFuncItemSource::AllGridNames, 0);
    ASSERT_EQ(noColour.refresh(tree, FALSE), 0u);
    const std::vector<std::string> colours = childrenOf(child(tree.getRootItem(), "Color Constants"));
    EXPECT_EQ(colours.front(), "Color (red, green, blue)");
    EXPECT_EQ(colours.back(), "White") << "kind 1 cannot take NoColor";
    EXPECT_EQ(childrenOf(child(tree.getRootItem(), "Formatting Functions")),
              (std::vector<std::string>{"CurrentFieldValue", "DefaultAttribute"}));
}

TEST_F(FuncItemSourceTest, AFontNameAttributeListsTheFacesQuoted)
{
    VFuncItemSource source(false);
    source.setFormatContext(35, false, nullptr, VFuncItemSource::AllGridNames, 0);
    ASSERT_EQ(source.refresh(tree, FALSE), 0u);
    HTREEITEM fonts = child(tree.getRootItem(), "Font Names");
    ASSERT_NE(fonts, nullptr) << "the display's fonts, with or without a printer";
    const std::vector<std::string> faces = childrenOf(fonts);
    ASSERT_FALSE(faces.empty());
    for (HTREEITEM face = tree.getChildItem(fonts); face; face = tree.getNextSiblingItem(face)) {
        const VFormulaExampleListItem* item = itemOf(face);
        EXPECT_TRUE(item->isChoosable());
        // The face is simply put in quotes; names that contain quotes themselves are covered by
        // the grid and alert tests.
        EXPECT_EQ(item->getFormulaText(), u"\"" + item->getText() + u"\"");
    }
    // Relies on this font being installed where the test runs.
    EXPECT_NE(std::find(faces.begin(), faces.end(), "Liberation Mono"), faces.end());
}

TEST_F(FuncItemSourceTest, AGridCellOffersTheNamesOfItsRowsOrColumnsQuoted)
{
    // Row names come first, then column names. The source is given the address, so the grid is
    // declared outside the loop and outlives each source.
    const VFormatGridNames grid{{u"Region", u"Say \"hi\"", u"Year"}, {u"Product", u"Month"}};
    struct Case {
        int32_t mode;
        int32_t index;
        std::vector<std::string> names;
    };
    // In the one-sided modes the index is the last name offered: rows with index 1 give entries 0
    // and 1 and leave out "Year", columns with index 0 give "Product" alone. With all names the
    // index does not limit the list.
    const std::vector<Case> cases = {
        {VFuncItemSource::AllGridNames, 0, {"Region", "Say \"hi\"", "Year", "Product", "Month"}},
        {VFuncItemSource::GridRowsOnly, 1, {"Region", "Say \"hi\""}},
        {VFuncItemSource::GridColumnsOnly, 0, {"Product"}},
    };
    for (const Case& c : cases) {
        VFuncItemSource source(false);
        source.setFormatContext(2, false, &grid, c.mode, c.index);
        ASSERT_EQ(source.refresh(tree, FALSE), 0u);
        HTREEITEM formatting = child(tree.getRootItem(), "Formatting Functions");
        // Kind 2 without a grid lists DefaultAttribute alone; the grid adds the function and the
        // folder of names.
        EXPECT_EQ(childrenOf(formatting),
                  (std::vector<std::string>{"DefaultAttribute", "GridRowColumnValue (row or column name)",
                                            "Row or Column Names"}));
        HTREEITEM names = child(formatting, "Row or Column Names");
        EXPECT_EQ(childrenOf(names), c.names) << c.mode;
        if (c.mode == VFuncItemSource::GridRowsOnly) {
            // Quotes inside a name are doubled so that the inserted text stays one string literal:
            // Say "hi" becomes "Say ""hi""".
            EXPECT_EQ(itemOf(child(names, "Say \"hi\""))->getFormulaText(), CString(u"\"Say \"\"hi\"\"\""));
        }
    }
}

TEST_F(FuncItemSourceTest, TheReportsAlertsAreListedSortedAndQuoted)
{
    reporttest::TestReport report;
    // Added out of order, so that the sorted list below cannot come from the order of adding.
    for (const char16_t* name : {u"Zero stock", u"Late \"A\"", u"Big order"}) {
        auto* alert = new RDReportAlert(report.definition);
        alert->setName(name);
        // The answer is 1 for each of the three alerts, so it means success and is not a running
        // count.
        ASSERT_EQ(report.definition->addAlert(alert), 1);
    }
    VFuncItemSource source(false);
    // The source reaches the report's alerts through its field manager.
    source.setFieldManager(report.fields);
    ASSERT_EQ(source.refresh(tree, FALSE), 0u);
    HTREEITEM names = child(child(tree.getRootItem(), "Alerts"), "Alert Names");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(childrenOf(names), (std::vector<std::string>{"Big order", "Late \"A\"", "Zero stock"}));
    EXPECT_EQ(itemOf(child(names, "Late \"A\""))->getFormulaText(), CString(u"\"Late \"\"A\"\"\""));

    VFuncItemSource none(false);
    ASSERT_EQ(none.refresh(tree, FALSE), 0u);
    EXPECT_EQ(child(child(tree.getRootItem(), "Alerts"), "Alert Names"), nullptr) << "no report, no alert names";
}

// The formula language compiles the report's formulas while it lives.
struct FuncItemSourceFormulaServices {
    // Installs the services and keeps the ones they replace, which the destructor puts back.
    FuncItemSourceFormulaServices() : previous(SetFormulaServices(&services)) {}
    // The body runs before the members are destroyed, so the services are still alive when they
    // are taken out of use.
    ~FuncItemSourceFormulaServices() { SetFormulaServices(previous); }
    // A copy would put the previous services back a second time, so copying is ruled out.
    FuncItemSourceFormulaServices(const FuncItemSourceFormulaServices&) = delete;
    FuncItemSourceFormulaServices& operator=(const FuncItemSourceFormulaServices&) = delete;

    // Has to stay before previous: members are initialised in the order of declaration, and the
    // initialiser of previous installs the address of this one.
    FormulaLanguageServices services;
    FormulaServices* previous;
};

// A custom function of the report with its category and text.
void funcItemSourceAddCustomFunction(reporttest::TestReport& report, const char16_t* name, const char16_t* category,
                                     const char16_t* text)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    // A failure returns from this helper only, and the calling test goes on.
    ASSERT_EQ(report.fields->createCustomFunctionField(name, function), Status::Ok);
    // The properties are read, changed and set as a whole, so those other than the category keep
    // their values.
    CustomFunctionProperties properties = function->getProperties();
    properties.category = category;
    function->setProperties(properties);
    function->setFormulaText(text, 0);
}

TEST_F(FuncItemSourceTest, CustomFunctionsShareCategoryFoldersAndOfferEachArgumentCount)
{
    // Declared before the reports, so it is destroyed after them and the language is there as long
    // as their formulas are.
    const FuncItemSourceFormulaServices services;
    reporttest::TestReport report;
    // A slash in the category separates folder levels. "Tax" and "tax" differ only in case and
    // must share a folder, "Broken" does not compile, and "Now2" has no category and so goes
    // directly under Custom Functions.
    funcItemSourceAddCustomFunction(report, u"Rate", u"Tax/Rates",
                                    u"function (numberVar x, optional numberVar y := 2) x * y");
    funcItemSourceAddCustomFunction(report, u"Form", u"tax/Forms", u"function (stringVar s) s");
    funcItemSourceAddCustomFunction(report, u"Broken", u"Tax", u"function (numberVar x) x +");
    funcItemSourceAddCustomFunction(report, u"Now2", u"", u"function () 2");
    VFuncItemSource source(false);
    source.setFieldManager(report.fields);
    ASSERT_EQ(source.refresh(tree, FALSE), 0u);
    HTREEITEM custom = child(tree.getRootItem(), "Custom Functions");
    ASSERT_NE(custom, nullptr);
    // Sorted although refresh was called with FALSE; the flag does not govern this part.
    EXPECT_EQ(childrenOf(custom), (std::vector<std::string>{"Now2", "Tax"})) << "sorted";
    HTREEITEM tax = child(custom, "Tax");
    EXPECT_EQ(childrenOf(tax), (std::vector<std::string>{"Forms", "Rates"})) << "one folder, as first written";
    EXPECT_EQ(childrenOf(child(tax, "Forms")), (std::vector<std::string>{"Form (s)"}));
    HTREEITEM rate = child(child(tax, "Rates"), "Rate");
    ASSERT_NE(rate, nullptr);
    // One leaf for each number of arguments the function accepts: y is optional, so Rate can be
    // called with one or two.
    EXPECT_EQ(childrenOf(rate), (std::vector<std::string>{"Rate (x)", "Rate (x, y)"}));
    EXPECT_EQ(itemOf(tree.getChildItem(rate))->getFormulaText(), CString(u"Rate (!)"));
    // The caret mark takes the place of the first argument, and only the comma is written for the
    // second.
    EXPECT_EQ(itemOf(child(rate, "Rate (x, y)"))->getFormulaText(), CString(u"Rate (!, )"));
    // Without parameters there are no parentheses, and the caret goes after the name.
    EXPECT_EQ(itemOf(child(custom, "Now2"))->getFormulaText(), CString(u"Now2!"));
    // Each name has a space before it, the first one included.
    EXPECT_EQ(source.getUserNames(), CString(u" Now2 Broken Form Rate")) << "a function that fails is named too";
    for (int32_t i = 0; i < report.fields->getNCustomFunctionFields(); ++i)
        EXPECT_EQ(report.fields->getField(RDFieldDefinition::CustomFunctionKind, i)->getHoldCount(), 0)
            << "the holds are released";

    // Here the failing function is the only one, and then its name is not reported either, unlike
    // above where usable functions stood beside it.
    reporttest::TestReport failing;
    funcItemSourceAddCustomFunction(failing, u"Broken", u"Tax", u"function (numberVar x) x +");
    VFuncItemSource none(false);
    none.setFieldManager(failing.fields);
    ASSERT_EQ(none.refresh(tree, FALSE), 0u);
    EXPECT_EQ(child(tree.getRootItem(), "Custom Functions"), nullptr) << "no usable function, no folder";
    EXPECT_EQ(none.getUserNames(), CString());
}

TEST_F(FuncItemSourceTest, TheCustomFunctionEditorLeavesOutWhatACustomFunctionCannotCall)
{
    VFuncItemSource functions(true);
    ASSERT_EQ(functions.refresh(tree, FALSE), 0u);
    HTREEITEM root = tree.getRootItem();
    // Compared with an ordinary formula, Summary, Evaluation Time, Print State, Document
    // Properties and Alerts are gone, and the formatting folder is there without a format context:
    // 14 - 5 + 1 = 10.
    EXPECT_EQ(childrenOf(root),
              (std::vector<std::string>{"Formatting Functions", "Math", "Financial", "Strings", "Date and Time",
                                        "Date Ranges", "Arrays", "Ranges", "Type Conversion",
                                        "Programming Shortcuts"}));
    // Single functions are left out as well, from categories that otherwise stay.
    EXPECT_EQ(child(child(root, "Math"), "Rnd"), nullptr);
    const std::vector<std::string> constants = childrenOf(child(root, "Formatting Functions"));
    // The constants are folders inside the formatting folder here, while a formatting formula has
    // them directly under the root. The size is asserted because entries are indexed below.
    ASSERT_EQ(constants.size(), 27u);
    EXPECT_EQ(constants[0], "Color Constants");
    EXPECT_EQ(constants[3], "Font Style Constants");
    EXPECT_EQ(constants[4], "Font Names");
    EXPECT_EQ(constants.back(), "Reading Order");

    VOpItemSource operators(true, false);
    ASSERT_EQ(operators.refresh(tree, FALSE), 0u);
    EXPECT_EQ(childrenOf(child(tree.getRootItem(), "Scope")), (std::vector<std::string>{"Local"}));
    EXPECT_EQ(child(child(tree.getRootItem(), "Control Structures"), "option loop maxIterations"), nullptr);
    VOpItemSource basic(true, false);
    // Set before refresh, so that the items are built for syntax 1 from the start.
    basic.setSyntax(1);
    ASSERT_EQ(basic.refresh(tree, FALSE), 0u);
    EXPECT_EQ(child(tree.getRootItem(), "formula"), nullptr);
    EXPECT_EQ(childrenOf(child(tree.getRootItem(), "Scope")), (std::vector<std::string>{"Dim", "Local"}));
}

TEST_F(FuncItemSourceTest, AKeptListIsRebuiltOnlyWhenTheSyntaxChanges)
{
    VFuncItemSource source(false);
    source.setKeepItems(true);
    ASSERT_EQ(source.refresh(tree, FALSE), 0u);
    // Kept only to compare addresses: the same pointer after a refresh means that the list was not
    // built again.
    const VFormulaExampleListItem* first = source.getItems().getItem(0);
    source.setSyntax(0);
    EXPECT_FALSE(source.isDirty());
    ASSERT_EQ(source.refresh(tree, FALSE), 0u);
    EXPECT_EQ(source.getItems().getItem(0), first) << "the same syntax keeps the list";
    // Equal counts also show that the tree was emptied first; filling it on top of the old items
    // would give twice as many.
    EXPECT_EQ(tree.getCount(), static_cast<UINT>(source.getItems().getSize())) << "and the tree is filled again";
    // The change only marks the list as dirty; the next refresh builds it again and clears the
    // mark.
    source.setSyntax(1);
    EXPECT_TRUE(source.isDirty());
    ASSERT_EQ(source.refresh(tree, FALSE), 0u);
    EXPECT_FALSE(source.isDirty());
    // Syntax 1 has ten items fewer than the 547 + 4 of syntax 0, so the size shows that the list
    // really was replaced.
    EXPECT_EQ(source.getItems().getSize(), 537 + 4);
    EXPECT_NE(child(child(tree.getRootItem(), "Strings"), "Len (str)"), nullptr);
}

TEST_F(FuncItemSourceTest, SortingOrdersEveryParentsChildrenAndATreeWithoutWindowIsLeftAlone)
{
    VOpItemSource source(false, false);
    // TRUE sorts below each parent, so both the categories and the operators within one are
    // checked.
    ASSERT_EQ(source.refresh(tree, TRUE), 0u);
    const std::vector<std::string> categories = childrenOf(tree.getRootItem());
    EXPECT_EQ(categories.front(), "Arithmetic");
    EXPECT_EQ(categories[1], "Arrays");
    EXPECT_EQ(categories.back(), "Variable Declarations");
    const std::vector<std::string> arithmetic = childrenOf(child(tree.getRootItem(), "Arithmetic"));
    EXPECT_EQ(arithmetic.front(), "Add ( x + y )");
    EXPECT_EQ(arithmetic[1], "Divide ( x / y )");

    // Never created, so there is no window to fill. The refresh still reports success, and it
    // builds no items.
    CSTreeCtrl windowless;
    VOpItemSource unfilled(false, false);
    EXPECT_EQ(unfilled.refresh(windowless, FALSE), 0u);
    EXPECT_TRUE(unfilled.getItems().isEmpty());
}

} // namespace
