// The field value list as a person meets it: the label that names the
// field's type, the entries cut at 8192 characters, the buttons of the two
// browsing layouts at the start and after a pick, and what OK, Close and a
// double click write to the caller's index.
#include "designer/experts/ListDialog.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "formatting/values/DefaultValueTexts.h"
#include "foundation/containers/CSObArray.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <memory>
#include <string>

namespace {

using namespace formatdialogtest;

// Owns its items: they are made with new and deleted together with the list, so the tests add them
// and never free them.
struct ListDialogTestItems : CSObArray {
    ~ListDialogTestItems() override { deleteAll(); }
    void text(const char16_t* text, bool choosable = true) { add(new VDialogListItem(text, choosable)); }
};

// Counts a surrogate pair as one character, where GetLength() counts its two units.
int32_t listDialogCodePoints(const CString& text)
{
    return u_countChar32(text.GetString(), text.GetLength());
}

// The list as it is shown when the dialog is closed: how far right of
// entry 1's last ink entry 2's lies (rows 1 and 2, clear of the frame).
class ListDialogTabTestDialog : public ListDialog {
public:
    using ListDialog::ListDialog;
    // Measures while the windows still exist, after UpdateWindow has had any pending painting
    // done. A horizontal dialog unit is a quarter of the base width: 8 units at a base width of 6
    // pixels are 8 * 6 / 4 = 12 pixels.
    void OnOK() override
    {
        HWND list = GetDlgItem(ListId);
        UpdateWindow(m_hWnd);
        shift = rightmostInk(list, 2) - rightmostInk(list, 1);
        stop = MulDiv(TabStop, GetDialogBaseUnitsOf(m_hWnd).cx, 4);
        ListDialog::OnOK();
    }

    HeadlessRenderer* renderer = nullptr;
    // Neither starting value can pass the test, which wants stop above 0 and shift equal to it; a
    // measurement that never ran therefore fails.
    int shift = -1;
    int stop = 0;

private:
    int rightmostInk(HWND list, int row) const
    {
        // The image is that of the whole dialog, so points in the list are moved by the list's
        // origin within it.
        HDC image = renderer->imageOf(m_hWnd);
        RECT client{};
        ::GetClientRect(list, &client);
        POINT origin{0, 0};
        MapWindowPoints(list, m_hWnd, &origin, 1);
        const LONG height = ::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
        // Goes from right to left, so the first pixel not in the window colour lies in the row's
        // last inked column. The start at client.right - 2 keeps off the edge. Rows are counted
        // from the top of the client area, which is right while the list is not scrolled. A row
        // without ink gives -1.
        for (LONG x = client.right - 2; x > 0; --x)
            for (LONG y = row * height; y < (row + 1) * height; ++y)
                if (GetPixel(image, origin.x + x, origin.y + y) != GetSysColor(COLOR_WINDOW))
                    return x;
        return -1;
    }
};

class ListDialogTest : public ::testing::Test {
protected:
    // Each call replaces the field made before, so a result holds only until the next call. A
    // length of 0 leaves the field's length as it was constructed.
    RDDatabaseFieldDefinition* field(int32_t type, uint32_t length = 0)
    {
        m_field = std::make_unique<RDDatabaseFieldDefinition>(nullptr, u"customers", u"country", type);
        if (length)
            m_field->setValueLength(length);
        return m_field.get();
    }
    // Three countries, the last one not choosable.
    void countries()
    {
        // The order gives the indexes the tests expect: France 0, Spain 1, Nowhere 2.
        m_items.text(u"France");
        m_items.text(u"Spain");
        m_items.text(u"Nowhere", false);
    }

    FormatDialogResources m_resources;
    std::unique_ptr<RDDatabaseFieldDefinition> m_field;
    ListDialogTestItems m_items;
};

TEST_F(ListDialogTest, TheLabelNamesTheValueTypeAndAStringsLength)
{
    // The stored length 42 is shown as 20, which fits 20 two-byte units and a closing zero: (20 +
    // 1) * 2 = 42. Only the string row has a length line. Types 0, 6 and 14 share a label, and so
    // do 12 and 13.
    struct Case {
        int32_t type;
        uint32_t length;
        const char16_t* label;
    } const cases[] = {
        {11, 42, u"Type: String\nLength: 20"},
        {14, 0, u"Type: Number"},
        {0, 0, u"Type: Number"},
        {6, 0, u"Type: Number"},
        {7, 0, u"Type: Currency"},
        {8, 0, u"Type: Boolean"},
        {9, 0, u"Type: Date"},
        {10, 0, u"Type: Time"},
        {12, 0, u"Type: Memo"},
        {13, 0, u"Type: Memo"},
        {15, 0, u"Type: DateTime"},
    };
    for (const Case& c : cases) {
        const ListDialogModel model(*field(c.type, c.length), m_items, -1, ListDialogModel::ViewTemplateId);
        EXPECT_EQ(model.getLabelText(), CString(c.label)) << "value type " << c.type;
        EXPECT_EQ(model.getCaption(), CString(u"customers.country")) << "the formula name without braces";
    }
}

TEST_F(ListDialogTest, LongTextsAreCutAt8192CharactersAndAPairAtTheCutStaysWhole)
{
    // One character in two UTF-16 units, which tells a limit on characters from a limit on units.
    const std::u16string pair = u"\U0001F600";
    struct Case {
        const char* name;
        std::u16string text;
        int32_t codePoints;
        // 8191 letters and a pair are 8192 characters in 8193 units; of 9000 pairs 8192 stay, in
        // 16384 units. A cut after 8192 units would split the pair in the first of these and keep
        // only half of the pairs in the second.
        int32_t units;
    } const cases[] = {
        {"10,000 letters", std::u16string(10000, u'a'), 8192, 8192},
        {"exactly 8192", std::u16string(8192, u'b'), 8192, 8192},
        {"8191 letters", std::u16string(8191, u'c'), 8191, 8191},
        {"a pair at the cut", std::u16string(8191, u'd') + pair + u"tail", 8192, 8193},
        {"pairs only", [&] {
             std::u16string text;
             for (int i = 0; i < 9000; ++i)
                 text += pair;
             return text;
         }(), 8192, 16384},
    };
    for (const Case& c : cases) {
        const CString cut = ListDialogModel::cutEntryText(CString(c.text));
        EXPECT_EQ(listDialogCodePoints(cut), c.codePoints) << c.name;
        EXPECT_EQ(cut.GetLength(), c.units) << c.name;
        EXPECT_EQ(std::u16string_view(cut.GetString(), static_cast<size_t>(cut.GetLength())),
            std::u16string_view(c.text).substr(0, static_cast<size_t>(c.units)))
            << c.name << ": the start of the text";
    }
}

TEST_F(ListDialogTest, AnEmptyTextIsABlankEntryChoosableByItsFlagAlone)
{
    m_items.text(u"", true);
    m_items.text(u"", false);
    m_items.text(std::u16string(10000, u'x').c_str());
    const ListDialogModel model(*field(11, 62), m_items, 0, ListDialogModel::PasteTemplateId);
    ASSERT_EQ(model.getEntries().size(), 3u);
    EXPECT_EQ(model.getEntries()[0], CString(u" "));
    EXPECT_EQ(model.getEntries()[1], CString(u" "));
    EXPECT_EQ(model.getEntries()[2].GetLength(), ListDialogModel::MaxEntryCharacters);
    EXPECT_TRUE(model.isOkEnabled(0));
    EXPECT_FALSE(model.isOkEnabled(1));
    // Indexes outside the list are not choosable: -1, which stands for no selection, and 3, one
    // past the last entry.
    EXPECT_FALSE(model.isOkEnabled(-1));
    EXPECT_FALSE(model.isOkEnabled(3));
}

TEST_F(ListDialogTest, NumbersAreFormattedOnlyInThePasteLayout)
{
    const double value = 123456;
    m_items.add(new DataValueItem(u"as read", RDFieldDefinition::NumberType, &value, sizeof value));
    CString formatted;
    // The expected text comes from the formatter itself. It has to differ from "as read", or the
    // checks below could not tell which of the two texts a model shows.
    ASSERT_TRUE(FormatValueText(RDFieldDefinition::NumberType, &value, formatted, 0));
    ASSERT_NE(formatted, CString(u"as read"));
    const ListDialogModel paste(*field(RDFieldDefinition::NumberType), m_items, -1, ListDialogModel::PasteTemplateId);
    EXPECT_EQ(paste.getEntries()[0], formatted);
    const ListDialogModel view(*field(RDFieldDefinition::NumberType), m_items, -1, ListDialogModel::ViewTemplateId);
    EXPECT_EQ(view.getEntries()[0], CString(u"as read"));
    // The item is still a number, but the field is a string: the field's type decides whether the
    // paste layout formats.
    const ListDialogModel strings(*field(RDFieldDefinition::StringType), m_items, -1, ListDialogModel::PasteTemplateId);
    EXPECT_EQ(strings.getEntries()[0], CString(u"as read")) << "a string field's items are shown as they are";
}

TEST_F(ListDialogTest, WithoutASelectionPasteDataStartsDisabledAndCloseCancels)
{
    countries();
    // No selection, one past the three entries and far past them: each starts the dialog at -1.
    // "click 1" does nothing because the button is disabled, and "click 2" closes the dialog.
    for (const int16_t start : {-1, 3, 40}) {
        int16_t index = start;
        ListDialog dialog(nullptr, *field(11, 62), m_items, &index, ListDialogModel::PasteTemplateId);
        EXPECT_EQ(RunFormatDialog(dialog, "click 1\nclick 2\n"), IDCANCEL) << start;
        EXPECT_EQ(index, start) << "Close of the paste layout writes nothing";
        EXPECT_EQ(dialog.getModel().getInitialSelection(), -1) << start;
    }
}

TEST_F(ListDialogTest, WithoutASelectionCloseOfTheViewLayoutStartsEnabledAndWritesNone)
{
    countries();
    // 7 lies outside the three entries, so nothing is selected, yet closing writes -1 over it.
    // Here button 1 closes the list and works from the start.
    int16_t index = 7;
    ListDialog dialog(nullptr, *field(11, 62), m_items, &index, ListDialogModel::ViewTemplateId);
    EXPECT_EQ(RunFormatDialog(dialog, "click 1\n"), IDOK);
    EXPECT_EQ(index, -1);
    int16_t picked = -1;
    ListDialog looked(nullptr, *field(11, 62), m_items, &picked, ListDialogModel::ViewTemplateId);
    EXPECT_EQ(RunFormatDialog(looked, "pick 1410 Nowhere\nclick 1\n"), IDOK);
    EXPECT_EQ(picked, 2) << "the view layout closes on any entry";
}

TEST_F(ListDialogTest, PasteDataTakesAChoosableEntryOnly)
{
    countries();
    int16_t index = -1;
    ListDialog dialog(nullptr, *field(11, 62), m_items, &index, ListDialogModel::PasteTemplateId);
    // Had the first "click 1" been taken, the dialog would have closed on Nowhere with index 2.
    EXPECT_EQ(RunFormatDialog(dialog, "pick 1410 Nowhere\nclick 1\npick 1410 Spain\nclick 1\n"), IDOK);
    EXPECT_EQ(index, 1) << "Paste Data was disabled on the entry that cannot be chosen";

    int16_t kept = 0;
    ListDialog started(nullptr, *field(11, 62), m_items, &kept, ListDialogModel::PasteTemplateId);
    EXPECT_EQ(RunFormatDialog(started, "click 1\n"), IDOK);
    EXPECT_EQ(kept, 0) << "the caller's entry is selected at the start";
}

TEST_F(ListDialogTest, ADoubleClickPastesAChoosableEntryAndDoesNothingWhenLookingOnly)
{
    // Many entries, so that the double click meets one of them wherever in the list it lands. The
    // letters start again after Z: entry 26 is "Country A" once more.
    for (int i = 0; i < 40; ++i)
        m_items.text((u"Country " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))).c_str(), true);
    int16_t index = -1;
    ListDialog paste(nullptr, *field(11, 62), m_items, &index, ListDialogModel::PasteTemplateId);
    EXPECT_EQ(RunFormatDialog(paste, "double-click 1410\n"), IDOK);
    EXPECT_GE(index, 0) << "the entry under the pointer";

    int16_t looked = -1;
    ListDialog view(nullptr, *field(11, 62), m_items, &looked, ListDialogModel::ViewTemplateId);
    EXPECT_EQ(RunFormatDialog(view, "double-click 1410\n"), IDCANCEL) << "the steps ran out with the list still open";
    EXPECT_EQ(looked, -1);
}

TEST_F(ListDialogTest, ADoubleClickOnAnEntryThatCannotBeChosenLeavesTheListOpen)
{
    for (int i = 0; i < 40; ++i)
        m_items.text(u"Heading", false);
    int16_t index = -1;
    ListDialog dialog(nullptr, *field(11, 62), m_items, &index, ListDialogModel::PasteTemplateId);
    // The list must survive the double click for "click 2" to reach it; pasting the heading would
    // have given IDOK.
    EXPECT_EQ(RunFormatDialog(dialog, "double-click 1410\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(index, -1);
}

TEST_F(ListDialogTest, WithoutATemplateTheListHasOkCancelAndHelp)
{
    countries();
    // Nowhere is selected at the start, which keeps OK disabled. France is then picked but
    // cancelled, so the 2 remains and the second dialog starts from it as well.
    int16_t index = 2;
    ListDialog dialog(nullptr, *field(11, 62), m_items, &index, 0);
    EXPECT_EQ(dialog.getModel().getTemplateId(), ListDialogModel::DefaultTemplateId);
    EXPECT_EQ(RunFormatDialog(dialog, "click 1\npick 1410 France\nclick 2\n"), IDCANCEL)
        << "OK is disabled on the entry that cannot be chosen";
    EXPECT_EQ(index, 2) << "Cancel writes nothing";
    ListDialog chosen(nullptr, *field(11, 62), m_items, &index, 0);
    EXPECT_EQ(RunFormatDialog(chosen, "pick 1410 France\nclick 1\n"), IDOK);
    EXPECT_EQ(index, 0);
}

TEST_F(ListDialogTest, AValueWithATabShowsItsRestAtTheListsStopOf8DialogUnits)
{
    // The blank entry only takes up row 0, next to the frame. Entries 1 and 2 end in the same
    // letter, so the distance between their last inked columns is the width of the tab alone.
    m_items.text(u"");
    m_items.text(u"B");
    m_items.text(u"\tB");
    HeadlessRenderer renderer;
    // Installed before the dialog is made, so that its painting reaches the image, and taken out
    // again because the renderer is a local of this test.
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    int16_t index = -1;
    ListDialogTabTestDialog dialog(nullptr, *field(11, 62), m_items, &index, ListDialogModel::ViewTemplateId);
    dialog.renderer = &renderer;
    EXPECT_EQ(RunFormatDialog(dialog, "click 1\n"), IDOK);
    SetWindowRenderer(previous);
    ASSERT_GT(dialog.stop, 0);
    EXPECT_EQ(dialog.shift, dialog.stop);
}

} // namespace
