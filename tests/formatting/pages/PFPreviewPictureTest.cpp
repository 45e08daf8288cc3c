// The report's preview picture: page 1 drawn at a fifth of its size inside
// its margins, reduced to a palette, made once and only when the report
// asks for it.
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPreviewPicture.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using pagestest::ObjectProbe;

class TakerDouble : public PFPreviewPictureTaker {
public:
    ~TakerDouble() override
    {
        for (HBITMAP picture : taken)
            DeleteObject(picture);
    }
    bool wantsPreviewPicture(PFPreviewFrame& frame) override
    {
        ++asked;
        frame = given;
        return wants;
    }
    void takePreviewPicture(HBITMAP picture) override { taken.push_back(picture); }

    bool wants = true;
    PFPreviewFrame given;
    int32_t asked = 0;
    std::vector<HBITMAP> taken;
};

// The colour of pixel (x, y) counted from the top of an 8-bit bottom-up
// DIB section.
COLORREF pixelOf(HBITMAP picture, int32_t x, int32_t y)
{
    DIBSECTION section{};
    EXPECT_EQ(GetObjectW(picture, sizeof section, &section), static_cast<int32_t>(sizeof section));
    std::vector<RGBQUAD> palette(256);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    palette.resize(GetDIBColorTable(dc, 0, 256, palette.data()));
    SelectObject(dc, old);
    DeleteDC(dc);
    const auto* indexes = static_cast<const uint8_t*>(section.dsBm.bmBits);
    const int32_t row = section.dsBmih.biHeight - 1 - y;
    const uint8_t index = indexes[static_cast<size_t>(row) * DibRowBytes(section.dsBmih.biWidth, 8) + x];
    if (index >= palette.size())
        return 0xFFFFFFFF;
    return RGB(palette[index].rgbRed, palette[index].rgbGreen, palette[index].rgbBlue);
}

class PreviewPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDisplayGeometry(1920, 1080, 96);
        taker.given = PFPreviewFrame{720, 720, 720, 720, nullptr};
        manager.setPreviewPictureTaker(&taker);
    }
    void TearDown() override
    {
        for (PFFormattedPage* page : pages)
            page->release();
        // The manager's uses go with it, before the sections' report
        // section.
    }
    // A page of 9000 x 10000 printable twips whose one section holds a red
    // block at (1440, 1440) to (2880, 2880).
    PFFormattedPage* pageWithBlock(uint32_t number)
    {
        auto* page = new PFFormattedPage(number, 9000, 10000, 0, 9000);
        page->addRef();
        pages.push_back(page);
        auto* section = new PFFormattedSection(&m_detail, 0);
        section->width = 9000;
        section->height = 4000;
        auto* block = new ObjectProbe(nullptr, section, RECT{1440, 1440, 2880, 2880});
        block->fill = RGB(255, 0, 0);
        EXPECT_EQ(section->addObject(block), 0u);
        uint16_t discard = 0;
        EXPECT_EQ(page->placeSection(section, discard, nullptr), 0u);
        return page;
    }

    RDSection m_detail;
    TakerDouble taker;
    std::vector<PFFormattedPage*> pages;
    PFFormattedPageManager manager;
};

TEST_F(PreviewPictureTest, PageOneIsDrawnAtAFifthInsideItsMargins)
{
    PFFormattedPage* page = pageWithBlock(1);
    const SIZE paper = PFPreviewPicture::PaperSize(*page, taker.given);
    EXPECT_EQ(paper.cx, 9000 + 1440);
    EXPECT_EQ(paper.cy, 10000 + 1440);

    manager.addPage(page);
    ASSERT_EQ(taker.taken.size(), 1u);
    HBITMAP picture = taker.taken[0];
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(picture, sizeof section, &section), static_cast<int32_t>(sizeof section));
    EXPECT_EQ(section.dsBmih.biBitCount, 8);
    // 96 pixels per inch at 20 %: 75 twips a pixel.
    EXPECT_NEAR(section.dsBmih.biWidth, 10440 / 75, 1);
    EXPECT_NEAR(section.dsBmih.biHeight, 11440 / 75, 1);

    // The block stands at 2160..3600 twips from the paper's corner:
    // pixels 29 to 48.
    struct Probe {
        int32_t x;
        int32_t y;
        COLORREF expected;
    };
    const Probe probes[] = {{38, 38, RGB(255, 0, 0)}, {31, 31, RGB(255, 0, 0)}, {46, 46, RGB(255, 0, 0)},
        {5, 5, RGB(255, 255, 255)}, {20, 38, RGB(255, 255, 255)}, {38, 20, RGB(255, 255, 255)},
        {60, 38, RGB(255, 255, 255)}};
    for (const Probe& p : probes)
        EXPECT_EQ(pixelOf(picture, p.x, p.y), p.expected) << p.x << "," << p.y;

    // A second page 1 is let go at once and makes no picture.
    manager.addPage(pageWithBlock(1));
    EXPECT_EQ(taker.taken.size(), 1u);
}

TEST_F(PreviewPictureTest, NoPictureUnlessPageOneWithoutPlaceholdersIsAskedFor)
{
    struct Case {
        uint32_t pageNumber;
        bool placeholders;
        bool wants;
        int32_t asked;
    };
    const Case cases[] = {{2, false, true, 0}, {1, true, true, 0}, {1, false, false, 1}};
    for (const Case& c : cases) {
        PFFormattedPageManager own;
        TakerDouble refusing;
        refusing.wants = c.wants;
        own.setPreviewPictureTaker(&refusing);
        PFFormattedPage* page = pageWithBlock(c.pageNumber);
        page->containsPlaceholders = c.placeholders ? 1 : 0;
        own.addPage(page);
        EXPECT_EQ(refusing.asked, c.asked) << c.pageNumber;
        EXPECT_TRUE(refusing.taken.empty()) << c.pageNumber;
    }
}

} // namespace
