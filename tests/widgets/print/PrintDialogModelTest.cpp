#include "widgets/print/PrintDialogModel.h"

#include "platform/spooler/CupsMedia.h"
#include "platform/spooler/PaperSizes.h"
#include "widgets/print/PrintSetupModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintDialogModel, OnlyTheWholeRangeOpensOnAll)
{
    struct Case {
        uint16_t first;
        uint16_t last;
        bool pages;
    };
    for (const Case& c : {Case{1, 65535, false}, Case{2, 65535, true}, Case{1, 10, true}, Case{3, 3, true}}) {
        PrintSettings settings;
        settings.firstPage = c.first;
        settings.lastPage = c.last;
        settings.copies = 4;
        const PrintDialogModel model = PrintDialogModel::fromSettings(settings, 1, 65535);
        EXPECT_EQ(model.pageNumbers, c.pages) << c.first << "-" << c.last;
        EXPECT_EQ(model.fromPage, c.first);
        EXPECT_EQ(model.toPage, c.last);
        EXPECT_EQ(model.copies, 4);
    }
}

TEST(PrintDialogModel, TypedPagesAreNumbersWithinTheBounds)
{
    struct Case {
        const char16_t* text;
        bool taken;
        uint16_t page;
    };
    const Case cases[] = {{u"1", true, 1}, {u"65535", true, 65535}, {u" 12 ", true, 12}, {u"65536", false, 0},
        {u"70000", false, 0}, {u"0", false, 0}, {u"", false, 0}, {u"1a", false, 0}, {u"-3", false, 0},
        {u"99999999999", false, 0}};
    const PrintDialogModel model;
    for (const Case& c : cases) {
        uint16_t page = 0;
        EXPECT_EQ(model.readPage(c.text, page), c.taken) << CString(c.text).ToUtf8();
        if (c.taken) {
            EXPECT_EQ(page, c.page);
        }
    }
    PrintDialogModel narrow;
    narrow.minPage = 2;
    narrow.maxPage = 9;
    uint16_t page = 0;
    EXPECT_FALSE(narrow.readPage(u"1", page));
    EXPECT_FALSE(narrow.readPage(u"10", page));
    EXPECT_TRUE(narrow.readPage(u"9", page));
    uint16_t copies = 0;
    EXPECT_TRUE(PrintDialogModel::readCopies(u"65535", copies));
    EXPECT_FALSE(PrintDialogModel::readCopies(u"0", copies));
    EXPECT_FALSE(PrintDialogModel::readCopies(u"65536", copies));
}

TEST(PrintDialogModel, OneCopyTakesTheCountTheDriverKeepsInTheDeviceMode)
{
    struct Case {
        uint16_t copies;
        DWORD fields;
        SHORT devModeCopies;
        uint16_t answered;
    };
    const Case cases[] = {{1, DM_COPIES, 3, 3}, {2, DM_COPIES, 3, 2}, {1, 0, 3, 1}, {1, DM_COPIES, 0, 1}};
    for (const Case& c : cases) {
        PrintDialogModel model;
        model.copies = c.copies;
        DEVMODEW devMode{};
        devMode.dmSize = sizeof devMode;
        devMode.dmFields = c.fields;
        devMode.dmCopies = c.devModeCopies;
        PrintSettings settings;
        model.toSettings(settings, &devMode);
        EXPECT_EQ(settings.copies, c.answered);
    }
    PrintDialogModel all;
    all.fromPage = 4;
    all.toPage = 9;
    PrintSettings settings;
    all.toSettings(settings, nullptr);
    EXPECT_EQ(settings.firstPage, 1);
    EXPECT_EQ(settings.lastPage, 65535);
    all.pageNumbers = true;
    all.toSettings(settings, nullptr);
    EXPECT_EQ(settings.firstPage, 4);
    EXPECT_EQ(settings.lastPage, 9);
}

// The five papers offered without a printer are the PWG sizes CUPS names.
TEST(PrintSetupModel, TheNoPrinterPapersAreThePwgMediaOfTheirNumbers)
{
    struct Case {
        SHORT number;
        const char* media;
        int32_t width;
        int32_t length;
    };
    const Case cases[] = {{1, "na_letter_8.5x11in", 21590, 27940}, {5, "na_legal_8.5x14in", 21590, 35560},
        {9, "iso_a4_210x297mm", 21000, 29700}, {11, "iso_a5_148x210mm", 14800, 21000},
        {13, "jis_b5_182x257mm", 18200, 25700}};
    for (const Case& c : cases) {
        const PaperSize* paper = FindPaperSize(c.number);
        ASSERT_NE(paper, nullptr) << c.media;
        EXPECT_NEAR(paper->width * 10, c.width, 10) << c.media;
        EXPECT_NEAR(paper->length * 10, c.length, 10) << c.media;
        const CupsMediaSize size{c.media, u"", c.width, c.length, 0, 0, 0, 0};
        const std::vector<PaperOption> papers = PaperOptionsFromMedia({size});
        ASSERT_EQ(papers.size(), 1u) << c.media;
        EXPECT_EQ(papers[0].number, c.number) << c.media;
        EXPECT_NE(std::find(NoPrinterPapers.begin(), NoPrinterPapers.end(), c.number), NoPrinterPapers.end());
    }
    EXPECT_EQ(NoPrinterPapers, (std::array<SHORT, 5>{9, 11, 13, 5, 1}));
}

TEST(PrintSetupModel, APaperNotAmongTheFiveIsLetterWithoutAPrinter)
{
    struct Case {
        SHORT paper;
        int index;
    };
    for (const Case& c : {Case{9, 0}, Case{13, 2}, Case{1, 4}, Case{8, 4}, Case{0, 4}, Case{300, 4}})
        EXPECT_EQ(NoPrinterPaperIndex(c.paper), c.index) << c.paper;

    DEVMODEW devMode{};
    devMode.dmSize = sizeof devMode;
    devMode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    devMode.dmPaperSize = 8;
    devMode.dmOrientation = DMORIENT_LANDSCAPE;
    PrintSetupModel model = PrintSetupModel::open({}, nullptr, &devMode, true);
    EXPECT_EQ(model.paperSize, DMPAPER_LETTER);
    EXPECT_EQ(model.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(model.paperChoices().size(), 5u);
    EXPECT_EQ(model.paperIndex(), 4);
    const DevModePtr chosen = model.devModeOf(&devMode);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->dmFields, DM_ORIENTATION | DM_PAPERSIZE);
    EXPECT_EQ(chosen->dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(chosen->dmOrientation, DMORIENT_LANDSCAPE);
}

} // namespace
