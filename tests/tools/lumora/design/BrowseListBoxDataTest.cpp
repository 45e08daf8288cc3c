// The value provider of the browse combo boxes over the sample database:
// the texts it hands out for a number field (as shown, as typed back, as
// formula source), parameter references as they are, the list box's item
// data, and the values kept until the field or the parameter option
// changes.
#include "designer/experts/BrowseListBoxData.h"

#include "fields/lists/DataValueItem.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Opens the orders-by-country sample from a temporary folder, so that the tests read real fields
// and values. m_english is the first member, so it is made before the document and outlives it.
class BrowseListBoxDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        InstallSampleDatabaseLayer();
        // Set before the report is written, as the sample's tables are placed on the database this
        // path names.
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders-by-country.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(path.string())));
        // The cast gives null for any other kind of manager, which the next line turns into a
        // failure.
        m_fields = dynamic_cast<RDFieldManager*>(m_document.getReportDefinition()->getFieldManager());
        ASSERT_NE(m_fields, nullptr);
    }
    RDFieldDefinition* field(const char16_t* name)
    {
        RDFieldDefinition* found = nullptr;
        // A function that returns a value cannot use ASSERT, so a field that is not found is
        // recorded as a failure and comes back as null.
        EXPECT_EQ(m_fields->findFieldByFormulaName(name, found), 0u);
        return found;
    }
    static std::string valueText(const BrowseListBoxData& data, int index, bool forDisplay, bool editForm)
    {
        CString text;
        return data.getValueText(index, forDisplay, editForm, text) ? text.ToUtf8() : std::string("<none>");
    }

    const EnglishDefaultFormats m_english;
    TemporaryFolder m_folder;
    RDReportDocument m_document;
    RDFieldManager* m_fields = nullptr;
};

TEST_F(BrowseListBoxDataTest, ANumbersTextsAndTheReferencesBeforeIt)
{
    // The sample's parameter {?Year} is a number.
    BrowseListBoxData data(m_fields, field(u"customers.credit_limit"), true, false);
    data.ensureLoaded(nullptr);
    // The cases below read index 0, the parameter reference, and index 1, the first value after
    // it.
    ASSERT_GT(data.getValues().getSize(), 2);
    // The thousands separator appears only when a text is for display and not in its edit form:
    // 5000 gives "$5,000.00" there and "$5000.00" otherwise. The reference reads the same either
    // way. Index -1 and the size itself, one past the last entry, give no text.
    const struct {
        int index;
        bool forDisplay;
        bool editForm;
        const char* text;
    } cases[] = {
        {0, true, true, "{?Year}"},
        {0, false, false, "{?Year}"},
        // The credit limit is an amount in a US English user's currency.
        {1, true, false, "$5,000.00"},
        {1, true, true, "$5000.00"},
        {1, false, false, "$5000.00"},
        {-1, true, true, "<none>"},
        {data.getValues().getSize(), true, true, "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueText(data, c.index, c.forDisplay, c.editForm), c.text)
            << c.index << " " << c.forDisplay << c.editForm;
}

TEST_F(BrowseListBoxDataTest, TheValuesAreKeptUntilTheFieldOrTheOptionChanges)
{
    RDFieldDefinition* country = field(u"customers.country");
    BrowseListBoxData data(nullptr, country, false, false);
    data.ensureLoaded(nullptr);
    // The object's address is kept, not its text, because values read a second time would have
    // equal texts.
    const CSObject* first = data.getValues().getAt(0);
    ASSERT_NE(first, nullptr) << "the field's report gives the field manager";
    data.setField(country, nullptr);
    EXPECT_EQ(data.getValues().getAt(0), first) << "the same field keeps its values";
    // The return value says whether the option changed. It starts as false, so setting false does
    // nothing, while setting true empties the values.
    EXPECT_FALSE(data.setAllParameterKinds(false));
    EXPECT_TRUE(data.setAllParameterKinds(true));
    EXPECT_EQ(data.getValues().getSize(), 0);
    data.setField(field(u"customers.city"), nullptr);
    EXPECT_EQ(data.getValues().getSize(), 0) << "read on the next fill only";

    // The window has no sorting style, so the items stay in the order they are added and can be
    // compared with the values by index.
    HWND window = CreateWindowExW(0, u"ListBox", u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    data.setField(country, nullptr);
    // The values are empty at this point, so the fill has to read them first.
    data.fillListBox(*CWnd::FromHandle(window));
    const auto count = static_cast<int>(::SendMessageW(window, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(count, data.getValues().getSize());
    for (int i = 0; i < count; ++i) {
        // Each item carries its index among the values as its data.
        EXPECT_EQ(::SendMessageW(window, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), i);
        // LB_GETTEXT is given no buffer size, so every text has to fit here with its terminator,
        // in 63 characters at most.
        char16_t text[64] = {};
        ::SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(CString(text), static_cast<const DataValueItem*>(data.getValues().getAt(i))->getText());
    }
    // The test created the window itself, so it also destroys it.
    DestroyWindow(window);
}

} // namespace
