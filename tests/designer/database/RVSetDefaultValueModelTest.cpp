// The default values list: display texts cut to the column (never by a
// negative length), moves, replacing in place, the date types' order
// entries, and import and export leaving the caller's pick list alone.
#include "designer/database/RVSetDefaultValueModel.h"

#include "formatting/values/PFDataValueTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Value texts as the formatting layer reads and writes them.
class DefaultValueModelTest : public ::testing::Test {
protected:
    DefaultValueModelTest() { InstallFormattingDataValueTexts(); }
};

// Makes a value of type 11 and gives it to the caller as a unique_ptr, the form insertValue takes
// it in.
std::unique_ptr<CPromptValueData> defaultValueModelText(const char16_t* text, const char16_t* description = u"")
{
    return std::make_unique<CPromptValueData>(CString(text), CString(description), 11);
}

TEST_F(DefaultValueModelTest, DisplayTextsAreCutToTheTabPosition)
{
    struct Case {
        const char16_t* value;
        const char16_t* description;
        int32_t tab;
        const char16_t* shown;
    };
    // At tab 40 a value keeps 40 / 4 - 5 = 5 characters however long it is, so 10 and 12 letters
    // give the same text. At tab 4 the same sum is 1 - 5 = -4, which has to count as 0 and leaves
    // only the dots. An empty value puts no tab character before the description.
    const Case cases[] = {
        {u"North", u"Cold", 100, u"North\tCold"},
        // 4n - t = 0: the value is cut (n - 5 characters, then "...").
        {u"abcdefghij", u"", 40, u"abcde...\t"},
        {u"abcdefghijkl", u"", 40, u"abcde...\t"},
        {u"abc", u"abcdefghijkl", 40, u"abc\tabcdef..."},
        // Lengths that would be negative cut to nothing.
        {u"ab", u"", 4, u"...\t"},
        {u"", u"abcdef", 8, u"..."},
        {u"", u"Only a description", 200, u"Only a description"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVSetDefaultValueModel::displayText(CString(c.value), CString(c.description), c.tab),
            CString(c.shown))
            << CString(c.value).ToUtf8() << " / " << CString(c.description).ToUtf8();
}

TEST_F(DefaultValueModelTest, ValuesMoveAndAnEqualValueIsReplacedInPlace)
{
    RVSetDefaultValueModel model;
    CPickList list;
    list.setValueType(11);
    model.setup(11, RVSetDefaultValueModel::CreateMode, 0, list);
    // Each insertion selects the new value, so c is selected at the end and can only move up,
    // which makes the order a, c, b.
    for (const char16_t* text : {u"a", u"b", u"c"})
        model.insertValue(defaultValueModelText(text));
    EXPECT_FALSE(model.canMoveDown());
    ASSERT_TRUE(model.moveUp());
    EXPECT_EQ(model.getSelection(), 1);
    EXPECT_EQ(model.getAt(1).getValueText(), CString(u"c"));
    // An equal value text replaces the entry where it stands: the result is index 0, the count
    // stays 3 and only the description changes. The index 2 returned for b below follows from the
    // earlier move.
    EXPECT_EQ(model.insertValue(defaultValueModelText(u"a", u"first")), 0);
    EXPECT_EQ(model.getCount(), 3);
    EXPECT_EQ(model.getAt(0).getDescription(), CString(u"first"));
    EXPECT_EQ(model.setDescription(CString(u"b"), CString()), 2);
    // Moves and insertions live in the model until this call copies them to its pick list, so the
    // new order can be checked there only afterwards.
    model.writeBackPickList();
    ASSERT_EQ(model.pickList().getCount(), 3);
    EXPECT_EQ(model.pickList().getAt(1)->getValueText(), CString(u"c"));
    (void)model.removeAt(2);
    EXPECT_EQ(model.getSelection(), 1) << "the last one after removing the end";
}

TEST_F(DefaultValueModelTest, TheDateTypesOrderEntriesThreeAndFourAreSortMethodsFiveAndSix)
{
    RVSetDefaultValueModel model;
    CPickList list;
    // Entry positions and sort methods differ for these types: the entry at position 3 carries the
    // order text numbered 5 and means DateAscending. Code that used the position as the method
    // would choose another order.
    for (const uint32_t type : {9u, 10u, 15u}) {
        model.setup(type, RVSetDefaultValueModel::CreateMode, 0, list);
        ASSERT_EQ(model.orderEntryIds().size(), 5u);
        EXPECT_EQ(model.orderEntryIds()[3], RVSetDefaultValueModel::FirstOrderText + 5);
        EXPECT_EQ(model.sortMethodOfEntry(3), CPickList::DateAscending);
        EXPECT_EQ(model.sortMethodOfEntry(4), CPickList::DateDescending);
        EXPECT_EQ(model.entryOfSortMethod(CPickList::DateDescending), 4);
    }
    // The contrast: type 6 also has five entries, but its entry 3 means NumericAscending, so the
    // same position depends on the value type.
    model.setup(6, RVSetDefaultValueModel::CreateMode, 0, list);
    EXPECT_EQ(model.orderEntryIds().size(), 5u);
    EXPECT_EQ(model.sortMethodOfEntry(3), CPickList::NumericAscending);
    model.setup(11, RVSetDefaultValueModel::CreateMode, 0, list);
    EXPECT_EQ(model.orderEntryIds().size(), 7u);
    // The round trip through an existing list: DateAscending is shown as entry 3 and must be
    // written back as DateAscending, not as the method numbered 3.
    list.setSortMethod(CPickList::DateAscending);
    model.setup(9, RVSetDefaultValueModel::EditMode, 0, list);
    EXPECT_EQ(model.m_order, 3);
    model.writeBackPickList();
    EXPECT_EQ(model.pickList().getSortMethod(), CPickList::DateAscending);
}

TEST_F(DefaultValueModelTest, ImportAndExportLeaveThePickListAsItWas)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "default-value-model-test";
    // The folder has to exist before the export, as opening a file for writing doesn't create its
    // directories.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "regions.txt";
    CPickList original;
    original.setValueType(11);
    ASSERT_TRUE(original.addValueCopy(CPromptValueData(CString(u"Home"), CString(u"ours"), 11)));
    RVSetDefaultValueModel model;
    model.setup(11, RVSetDefaultValueModel::CreateMode, 0, original);
    model.insertValue(defaultValueModelText(u"North", u"cold"));
    // Set to 1 before the export so that the model importing the file can show that the display
    // setting travels with the values.
    model.m_display = 1;
    const CString path = CString::FromUtf8(file.string());
    ASSERT_TRUE(model.exportFile(path));
    EXPECT_EQ(model.pickList().getCount(), 1) << "only the list box carries the state until OK";

    // A second model set up from the same original, which holds only Home. The file holds Home and
    // North, so a count of 2 shows that Home was matched, where plain appending would give 3.
    RVSetDefaultValueModel other;
    other.setup(11, RVSetDefaultValueModel::CreateMode, 0, original);
    ASSERT_TRUE(other.importFile(path));
    ASSERT_EQ(other.getCount(), 2) << "Home replaced in place, North added";
    EXPECT_EQ(other.getAt(1).getValueText(), CString(u"North"));
    EXPECT_EQ(other.getAt(1).getDescription(), CString(u"cold"));
    EXPECT_EQ(other.m_display, 1);
    // The import too stops at the model's own entries; its pick list still holds the one value
    // given to setup.
    ASSERT_EQ(other.pickList().getCount(), 1);
    EXPECT_EQ(other.pickList().getAt(0)->getValueText(), CString(u"Home"));
    // A file that can't be opened is reported as false.
    EXPECT_FALSE(other.importFile(CString::FromUtf8((folder / "missing.txt").string())));
    std::filesystem::remove_all(folder);
}

TEST_F(DefaultValueModelTest, ALockedParameterIsNotEditable)
{
    RVSetDefaultValueModel model;
    CPickList list;
    model.setup(11, RVSetDefaultValueModel::EditMode, RVSetDefaultValueModel::LockedParameterType, list);
    model.insertValue(defaultValueModelText(u"a"));
    // With a single value canMoveUp would be false for want of an entry above it; a second one
    // makes the answer depend on the lock.
    model.insertValue(defaultValueModelText(u"b"));
    EXPECT_FALSE(model.isEditable());
    EXPECT_FALSE(model.canMoveUp());
    EXPECT_FALSE(model.canSetDescription());
}

} // namespace
