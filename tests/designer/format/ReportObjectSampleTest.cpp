// The format sample: the copies it holds, the text of each kind of object,
// and how it draws: on white over a dark window background, the field value
// formatted by its format, and the sample text where its kind and alignment
// place it.
#include "designer/format/ReportObjectSample.h"

#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/SystemColors.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "tests/platform/gdi/GdiTestSupport.h"

#include <memory>

namespace {

using namespace formateditortest;

// The window colour for the life of the object, the standard one put back after.
class ReportObjectSampleWindowColour {
public:
    explicit ReportObjectSampleWindowColour(COLORREF colour) : m_previous(GetSysColor(COLOR_WINDOW))
    {
        const int element = COLOR_WINDOW;
        EXPECT_TRUE(SetSysColors(1, &element, &colour));
    }
    ~ReportObjectSampleWindowColour()
    {
        const int element = COLOR_WINDOW;
        SetSysColors(1, &element, &m_previous);
    }
    ReportObjectSampleWindowColour(const ReportObjectSampleWindowColour&) = delete;
    ReportObjectSampleWindowColour& operator=(const ReportObjectSampleWindowColour&) = delete;

private:
    DWORD m_previous;
};

// A report to take objects and fonts from, and a canvas to draw on.
class ReportObjectSampleTest : public FormatEditorTest {
protected:
    class Canvas : public CanvasFixture {
    public:
        void TestBody() override {}
        using CanvasFixture::SetUp;
        using CanvasFixture::TearDown;
        using CanvasFixture::pixel;
        using CanvasFixture::dc;
        using CanvasFixture::kWidth;
        using CanvasFixture::kHeight;
    };

    void SetUp() override
    {
        FormatEditorTest::SetUp();
        canvas.SetUp();
        context.Attach(canvas.dc);
    }
    void TearDown() override
    {
        context.Detach();
        canvas.TearDown();
        FormatEditorTest::TearDown();
    }
    void fill(COLORREF colour)
    {
        const RECT all{0, 0, Canvas::kWidth, Canvas::kHeight};
        context.FillSolidRect(&all, colour);
    }
    uint32_t draw(const ReportObjectSample& sample, bool smallMargins = false)
    {
        return sample.draw(context, RECT{0, 0, Canvas::kWidth, Canvas::kHeight}, smallMargins);
    }
    // The leftmost and rightmost columns holding a dark pixel, (-1, -1) for none.
    std::pair<int32_t, int32_t> inkColumns() const
    {
        int32_t left = -1;
        int32_t right = -1;
        for (int32_t x = 0; x < Canvas::kWidth; ++x) {
            for (int32_t y = 0; y < Canvas::kHeight; ++y) {
                const COLORREF colour = canvas.pixel(x, y);
                if (GetRValue(colour) < 128 && GetGValue(colour) < 128 && GetBValue(colour) < 128) {
                    left = left < 0 ? x : left;
                    right = x;
                    break;
                }
            }
        }
        return {left, right};
    }
    std::unique_ptr<ReportObjectSample> textSample(int32_t kind, int32_t alignment)
    {
        RDTextObject* text = placeText(report.detail(), RECT{0, 0, 1440, 240}, u"Sampled");
        const RDFontColour fontColour(newFont(report.detail()), 0, false);
        std::unique_ptr<ReportObjectSample> sample(ReportObjectSample::createForReportObject(*text, fontColour));
        EXPECT_NE(sample, nullptr);
        sample->setKind(kind);
        sample->setKindText(kind);
        sample->setAlignment(alignment);
        return sample;
    }

    Canvas canvas;
    CDC context;
};

TEST_F(ReportObjectSampleTest, ADarkWindowBackgroundStillShowsTheSampleOnWhite)
{
    const std::unique_ptr<ReportObjectSample> sample = textSample(ReportObjectSample::TextObjectKind, 1);
    struct Case {
        COLORREF window;
        COLORREF corner;
    };
    // Each component below 10 is dark; 10 in one of them is not.
    const Case cases[] = {{RGB(0, 0, 0), RGB(255, 255, 255)}, {RGB(9, 9, 9), RGB(255, 255, 255)},
        {RGB(10, 0, 0), RGB(40, 40, 40)}, {RGB(255, 255, 255), RGB(40, 40, 40)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ReportObjectSampleWindowColour window(c.window);
        fill(RGB(40, 40, 40));
        ASSERT_EQ(draw(*sample), Status::Ok);
        EXPECT_EQ(canvas.pixel(1, 1), c.corner);
        EXPECT_EQ(canvas.pixel(Canvas::kWidth - 2, Canvas::kHeight - 2), c.corner);
    }
}

TEST_F(ReportObjectSampleTest, TheSampleTextStandsWhereItsKindAndAlignmentPlaceIt)
{
    // 140 twips of margin are about 9 pixels at 96 dots an inch.
    enum class Place { Left, Centre, Right };
    struct Case {
        int32_t kind;
        int32_t alignment;
        Place place;
    };
    const Case cases[] = {
        {ReportObjectSample::TextObjectKind, 1, Place::Left},
        {ReportObjectSample::TextObjectKind, 2, Place::Centre},
        {ReportObjectSample::TextObjectKind, 3, Place::Right},
        {ReportObjectSample::MultipleObjectsKind, 3, Place::Right},
        {ReportObjectSample::SubreportKind, 0, Place::Centre},
        {ReportObjectSample::SubreportKind, 2, Place::Centre},
        {ReportObjectSample::SubreportKind, 4, Place::Left},
        {ReportObjectSample::SubreportKind, 3, Place::Right},
        {ReportObjectSample::OtherObjectKind, 3, Place::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", alignment " << c.alignment);
        const std::unique_ptr<ReportObjectSample> sample = textSample(c.kind, c.alignment);
        if (c.kind == ReportObjectSample::OtherObjectKind)
            sample->setText(u"Other");
        fill(RGB(255, 255, 255));
        ASSERT_EQ(draw(*sample), Status::Ok);
        const auto [left, right] = inkColumns();
        ASSERT_GE(left, 0) << "nothing was drawn";
        const int32_t margin = 9;
        switch (c.place) {
        case Place::Left:
            EXPECT_NEAR(left, margin, 2);
            break;
        case Place::Right:
            EXPECT_NEAR(right, Canvas::kWidth - margin, 3);
            break;
        case Place::Centre:
            EXPECT_NEAR(left + right, Canvas::kWidth, 4);
            break;
        }
    }
}

TEST_F(ReportObjectSampleTest, EachKindNumberHasItsSampleText)
{
    struct Case {
        int32_t kind;
        const char16_t* text;
    };
    const Case cases[] = {{1, u"Text Object"}, {2, u"Subreport"}, {3, u"Multiple Objects"}, {4, u"Multiple Objects"},
        {5, u"Blob Field"}, {6, u"Map"}, {7, u"Chart"}, {8, u"OLE Object"}, {9, u"kept"}, {10, u"OLAP Grid"},
        {11, u"OLAP Labels"}, {12, u"Cross-Tab"}, {13, u"Multiple Objects"}, {14, u"Multiple Objects"},
        {0, u"kept"}, {15, u"kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ReportObjectSample sample;
        sample.setText(u"kept");
        sample.setKindText(c.kind);
        EXPECT_EQ(sample.getText(), CString(c.text));
    }
}

TEST_F(ReportObjectSampleTest, AnObjectsSampleIsACopyWithTheTextOptionsOfItsKind)
{
    RDTextObject* text = placeText(report.detail(), RECT{0, 0, 1440, 240}, u"Copied");
    text->setHorAlignment(3);
    text->setMaxNumberOfLines(4);
    const RDFontColour fontColour(newFont(report.detail()), 0x0000FF, false);
    std::unique_ptr<ReportObjectSample> sample(ReportObjectSample::createForReportObject(*text, fontColour));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->getKind(), ReportObjectSample::TextObjectKind);
    EXPECT_EQ(sample->getText(), CString(u"Text Object"));
    EXPECT_EQ(sample->getObjectFormat()->getHorAlignment(), 3);
    EXPECT_EQ(sample->getMaxNumberOfLines(), 4);
    EXPECT_EQ(sample->getFontColour()->getColour(), 0x0000FFu);
    sample->getObjectFormat()->setToolTipTextValue(u"edited");
    EXPECT_NE(dynamic_cast<const RDReportObjectFormat*>(text->getObjectFormat())->getToolTipText(),
        CString(u"edited"));

    RDFieldObject* field = currencyField(report.detail(), RECT{0, 300, 1440, 540}, u"Price");
    std::unique_ptr<ReportObjectSample> value(ReportObjectSample::createForFieldReportObject(*field));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getKind(), ReportObjectSample::FieldValueKind);
    EXPECT_EQ(value->getValueType(), RDFieldDefinition::CurrencyType);
    ASSERT_NE(value->getFieldFormat(), nullptr);
    fill(RGB(255, 255, 255));
    ASSERT_EQ(draw(*value), Status::Ok);
    const auto [left, right] = inkColumns();
    EXPECT_GT(right, left) << "the currency sample value is drawn";
    EXPECT_NEAR(right, Canvas::kWidth - 9, 3) << "numbers stand at the right by default";
}

} // namespace
