/*
 * Checks which export formats and destinations the choice dialog lists, which it selects first and
 * what it hands back. ScriptedOffers supplies the offers, which pass through process-wide name
 * lists into a dialog's combo items. Because those lists outlive a dialog, the fixture clears them
 * before and after a test. Items are found by name or by their place in the sorted list, and
 * OnInitDialog has to run before items and selections are read.
 */
#include "export/dialogs/RXExportDialog.h"

#include "export/ExportLibraryLists.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScriptedOffers : public ExportOfferSource {
public:
    std::vector<ExportOffer> formats() override
    {
        ++formatCalls;
        return formatOffers;
    }
    std::vector<ExportOffer> destinations() override
    {
        ++destinationCalls;
        return destinationOffers;
    }
    // Two libraries offer Comma Separated, one offer has no name and xpflm gives two entries; five
    // of these eight offers reach the dialog's list.
    std::vector<ExportOffer> formatOffers = {
        {u"lmxf_pdf", 0, u"PDF"},
        {u"xpflm", 0, u"Lumora Report"},
        {u"xpflm", 1, u"Lumora Report (hidden)"},
        {u"lmxf_text", 2, u"Text"},
        {u"lmxf_text", 4, u"Comma Separated"},
        {u"lmxf_csv", 0, u"Comma Separated"},
        {u"xpfodbc", 0, u"ODBC"},
        {u"lmxf_text", 7, u""},
    };
    // Mail is offered by two libraries, and xpddisk stands behind both Disk file and Application,
    // so a library name alone does not tell those two apart.
    std::vector<ExportOffer> destinationOffers = {
        {u"xpdmail", 0, u"Mail"},
        {u"xpddisk", 0, u"Disk file"},
        {u"xpddisk", 1, u"Application"},
        {u"xpdother", 3, u"Mail"},
    };
    // Counted so that a test can tell kept lists from a fresh query.
    int formatCalls = 0;
    int destinationCalls = 0;
};

class ExportChoiceTest : public ::testing::Test {
protected:
    // Lists filled by an earlier test in the same process would otherwise be used in place of this
    // test's offers.
    void SetUp() override { ClearExportLibraryLists(); }
    void TearDown() override { ClearExportLibraryLists(); }

    std::vector<std::u16string> texts(const std::vector<RXExportDialog::ComboItem>& items)
    {
        std::vector<std::u16string> result;
        for (const auto& item : items)
            result.push_back(item.text);
        return result;
    }
    // Gives -1 for a name that is not listed, which the tests use to check absence.
    int32_t indexOf(const std::vector<RXExportDialog::ComboItem>& items, const std::u16string& text)
    {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].text == text)
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    // The folder must stay declared before m_registry: members are initialised in declaration
    // order, and m_registry reads the folder's path.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    ScriptedOffers m_offers;
};

TEST_F(ExportChoiceTest, EachNameOnceInNameOrderTheFirstLibraryWinning)
{
    RXExportDialog dialog(RXExportDialog::Options{}, m_offers);
    dialog.OnInitDialog();
    EXPECT_EQ(texts(dialog.formatItems()),
              (std::vector<std::u16string>{u"Comma Separated", u"Lumora Report", u"ODBC", u"PDF", u"Text"}));
    // lmxf_text offers this name before lmxf_csv does, so its entry 4 is the one kept.
    const auto& comma = dialog.formatItems()[0].item;
    EXPECT_EQ(comma.libraryName, u"lmxf_text");
    EXPECT_EQ(comma.number, 4u);
    EXPECT_EQ(comma.flag, 1u);
    EXPECT_EQ(dialog.formatItems()[0].image, 0);
    EXPECT_EQ(texts(dialog.destinationItems()),
              (std::vector<std::u16string>{u"Application", u"Disk file", u"Mail"}));
    EXPECT_EQ(dialog.destinationItems()[2].item.libraryName, u"xpdmail");
    EXPECT_EQ(dialog.destinationSelection(), 1) << "mode 0 starts on the disk destination";
    EXPECT_EQ(dialog.formatSelection(), 0);
}

TEST_F(ExportChoiceTest, TheNameMapsAreBuiltOnceAProcess)
{
    {
        RXExportDialog first(RXExportDialog::Options{}, m_offers);
        first.OnInitDialog();
    }
    // The lists already exist, so this offer stays unseen until they are cleared, and the call
    // counters stay at 1.
    m_offers.formatOffers.push_back({u"lmxf_new", 0, u"Added Later"});
    RXExportDialog second(RXExportDialog::Options{}, m_offers);
    second.OnInitDialog();
    EXPECT_EQ(m_offers.formatCalls, 1);
    EXPECT_EQ(m_offers.destinationCalls, 1);
    EXPECT_EQ(indexOf(second.formatItems(), u"Added Later"), -1);
    ClearExportLibraryLists();
    RXExportDialog rebuilt(RXExportDialog::Options{}, m_offers);
    rebuilt.OnInitDialog();
    EXPECT_EQ(m_offers.formatCalls, 2);
    EXPECT_NE(indexOf(rebuilt.formatItems(), u"Added Later"), -1);
}

TEST_F(ExportChoiceTest, TheDatabaseFormatForcesTheDiskDestination)
{
    RXExportDialog::Options options;
    options.mode = 1;
    RXExportDialog dialog(options, m_offers);
    dialog.OnInitDialog();
    const int32_t disk = indexOf(dialog.destinationItems(), u"Disk file");
    const int32_t mail = indexOf(dialog.destinationItems(), u"Mail");
    // The sorted list is Application, Disk file, Mail, so the selection is Application at 0.
    EXPECT_EQ(dialog.destinationSelection(), 0) << "mode 1 starts on the first other destination";
    dialog.selectDestination(mail);
    EXPECT_TRUE(dialog.destinationEnabled());
    // Choosing ODBC moves the selection from Mail to the disk and locks it; choosing PDF further
    // down unlocks it again.
    dialog.selectFormat(indexOf(dialog.formatItems(), u"ODBC"));
    EXPECT_EQ(dialog.destinationSelection(), disk);
    EXPECT_FALSE(dialog.destinationEnabled());
    dialog.selectDestination(mail);
    EXPECT_EQ(dialog.destinationSelection(), disk) << "the destination cannot be changed";
    dialog.selectFormat(indexOf(dialog.formatItems(), u"PDF"));
    EXPECT_TRUE(dialog.destinationEnabled());
    dialog.selectDestination(mail);
    EXPECT_EQ(dialog.destinationSelection(), mail);
}

TEST_F(ExportChoiceTest, SelectionsAreRememberedAndKeptWhenTheOwnFormatComesAndGoes)
{
    struct Step {
        bool excluded;
        bool ownListed;
    };
    {
        RXExportDialog dialog(RXExportDialog::Options{}, m_offers);
        dialog.OnInitDialog();
        dialog.selectFormat(indexOf(dialog.formatItems(), u"PDF"));
        dialog.selectDestination(indexOf(dialog.destinationItems(), u"Mail"));
        const ExportNameItem* format = nullptr;
        const ExportNameItem* destination = nullptr;
        dialog.OnOK(&format, &destination);
        ASSERT_NE(format, nullptr);
        ASSERT_NE(destination, nullptr);
        EXPECT_EQ(format->libraryName, u"lmxf_pdf");
        EXPECT_EQ(destination->libraryName, u"xpdmail");
    }
    // Each round must find PDF and Mail again. PDF sits at index 2 while the own format is left
    // out and at 3 while it is listed, so a remembered index would select another format.
    for (const Step step : {Step{true, false}, Step{true, false}, Step{false, true}, Step{true, false}}) {
        RXExportDialog::Options options;
        options.ownFormatExcluded = step.excluded;
        RXExportDialog dialog(options, m_offers);
        dialog.OnInitDialog();
        EXPECT_EQ(indexOf(dialog.formatItems(), u"Lumora Report") >= 0, step.ownListed);
        ASSERT_GE(dialog.formatSelection(), 0);
        EXPECT_EQ(dialog.formatItems()[dialog.formatSelection()].text, u"PDF") << step.excluded;
        EXPECT_EQ(dialog.destinationItems()[dialog.destinationSelection()].text, u"Mail");
        // OnOK accepts null for both results.
        dialog.OnOK(nullptr, nullptr);
    }
}

TEST_F(ExportChoiceTest, TheCallersCurrentEntriesAreSelected)
{
    RXExportDialog::Options options;
    options.ownFormatExcluded = true;
    options.currentFormat = u"Text";
    options.currentDestination = u"Application";
    RXExportDialog dialog(options, m_offers);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.formatItems()[dialog.formatSelection()].text, u"Text");
    EXPECT_EQ(dialog.destinationItems()[dialog.destinationSelection()].text, u"Application");

    RXExportDialog::Options saved;
    saved.mode = 1;
    // Library and number together name the entry: xpddisk 1 is Application, while xpddisk 0 is
    // Disk file.
    saved.savedDestinationLibrary = u"xpddisk";
    saved.savedDestinationNumber = 1;
    RXExportDialog fromOptions(saved, m_offers);
    fromOptions.OnInitDialog();
    EXPECT_EQ(fromOptions.destinationItems()[fromOptions.destinationSelection()].text, u"Application");
}

TEST_F(ExportChoiceTest, ItemsCompareByNameWithoutCase)
{
    ExportFormat pdf(u"PDF", {});
    ExportFormat lower(u"pdf", {});
    ExportFormat text(u"Text", {});
    ExportDestination disk(u"PDF", {});
    EXPECT_TRUE(pdf.isEqual(&lower));
    EXPECT_TRUE(pdf.isEqual(&pdf));
    EXPECT_FALSE(pdf.isEqual(&text));
    EXPECT_FALSE(pdf.isEqual(&disk)) << "another class is never equal";
    EXPECT_TRUE(pdf.isLessThan(&text));
    EXPECT_FALSE(text.isLessThan(&pdf));
    // Names that differ in case alone are equal, so this one must not sort before the other.
    EXPECT_FALSE(pdf.isLessThan(&lower));
    EXPECT_STREQ(pdf.GetRuntimeClass()->m_lpszClassName, "ExportFormat");
    EXPECT_STREQ(disk.GetRuntimeClass()->m_lpszClassName, "ExportDestination");
}

} // namespace
