// The sample with every kind drawn as the designer shows it, section under
// section on a bitmap (15 twips a pixel), once with each report-view option
// that changes what an object shows: field names or sample values, and
// every object's name in place of its content. The pictures are kept as
// test artifacts.
#include "fields/objects/RDFieldDesignDrawing.h"
#include "formatting/textlayout/TextLayoutInstallation.h"
#include "formatting/values/PFFieldDesignDrawer.h"
#include "foundation/drawing/CSPort.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextObjectsInstallation.h"
#include "platform/gdi/Drawing.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The options the drawings are made with.
RDDesignerOptions viewOptions;

void giveViewOptions(RDDesignerOptions& options)
{
    options.showFields = viewOptions.showFields;
    options.showObjectsNames = viewOptions.showObjectsNames;
}

class DesignDrawingSampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installObjectFormatMakers();
        installTextObjectKinds();
        InstallFormattingTextLayout();
        m_previousDrawer = SetFieldDesignDrawer(InstallFieldDesignDrawer());
        m_previousSource = SetDesignerOptionsSource(giveViewOptions);
        const SampleReport* sample = FindSampleReport("every-kind.rpt");
        ASSERT_NE(sample, nullptr);
        const fs::path path = m_folder.path() / sample->fileName;
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        m_document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(m_document->OnOpenDocument(CString::FromUtf8(path.string())));
        const RDReportDefinition* definition = m_document->getReportDefinition();
        ASSERT_NE(definition, nullptr);
        int32_t top = 0;
        for (int32_t i = 0; i < definition->getSections().getSize(); ++i) {
            const RDSection* section = definition->getSections().section(i);
            if (section == definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true))
                m_detailTop = top / 15;
            if (section == definition->getSection(RDAreaPairCode::GroupKind, 0, 0, false))
                m_groupFooterTop = top / 15;
            if (section == definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true))
                m_reportHeaderTop = top / 15;
            top += section->getHeight();
        }
        m_height = top / 15 + 1;
    }
    void TearDown() override
    {
        SetDesignerOptionsSource(m_previousSource);
        SetFieldDesignDrawer(m_previousDrawer);
    }

    // Every section's objects, each section under the one before; the
    // picture goes to the artifacts as `name`.
    std::unique_ptr<porttest::Canvas> drawAll(uint16_t showFields, uint16_t showNames, const std::string& name)
    {
        viewOptions.showFields = showFields;
        viewOptions.showObjectsNames = showNames;
        auto canvas = std::make_unique<porttest::Canvas>(640, m_height);
        EXPECT_TRUE(canvas->ready());
        CSPort port(&canvas->dc());
        const RDReportDefinition* definition = m_document->getReportDefinition();
        int32_t top = 0;
        for (int32_t i = 0; i < definition->getSections().getSize(); ++i) {
            RDSection* section = definition->getSections().section(i);
            for (int32_t j = 0; j < section->getObjectCount(); ++j)
                section->getObject(j)->draw(port, 0, top, false);
            top += section->getHeight();
        }
        EXPECT_TRUE(WriteDCToPng(canvas->dc().GetSafeHdc(), porttest::artifactPath(name).string().c_str()));
        return canvas;
    }
    // Pixels of the rectangle that differ between the two pictures.
    static int32_t differences(const porttest::Canvas& a, const porttest::Canvas& b, const RECT& within)
    {
        int32_t count = 0;
        for (int32_t y = within.top; y < within.bottom; ++y)
            for (int32_t x = within.left; x < within.right; ++x)
                count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return count;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    std::unique_ptr<RDReportDocument> m_document;
    RDFieldDesignDrawer* m_previousDrawer = nullptr;
    RDDesignerOptionsSource m_previousSource = nullptr;
    int32_t m_detailTop = 0;
    int32_t m_groupFooterTop = 0;
    int32_t m_reportHeaderTop = 0;
    int32_t m_height = 0;
};

TEST_F(DesignDrawingSampleTest, FieldsShowTheirNamesOrSampleValuesAndObjectsTheirNames)
{
    const std::unique_ptr<porttest::Canvas> names = drawAll(1, 0, "every-kind-design-field-names.png");
    const std::unique_ptr<porttest::Canvas> samples = drawAll(0, 0, "every-kind-design-sample-values.png");
    const std::unique_ptr<porttest::Canvas> objects = drawAll(0, 1, "every-kind-design-object-names.png");
    const int32_t top = m_detailTop;
    const int32_t footer = m_groupFooterTop;

    // The group footer's summary field (3600 to 5040 twips, one line high)
    // stands alone: its name and its sample value both draw there, and
    // differently.
    const RECT total{241, footer + 1, 335, footer + 15};
    EXPECT_GT(names->inkCount(total), 20) << "the field's name";
    EXPECT_GT(samples->inkCount(total), 20) << "a sample value";
    EXPECT_GT(differences(*names, *samples, total), 20) << "a name is not a sample value";
    // A number's name and sample stand at the right, by the value type.
    EXPECT_GE(names->inkBounds(total).right, 330);
    EXPECT_GE(samples->inkBounds(total).right, 330);

    // With object names the object's name stands centred at the top of its
    // place: the middle of 3600 and 5040 twips is pixel 288.
    const RECT ink = objects->inkBounds(RECT{244, footer + 1, 332, footer + 15});
    ASSERT_LT(ink.left, ink.right) << "the object's name is drawn";
    EXPECT_NEAR((ink.left + ink.right) / 2, 288, 3);
    EXPECT_GT(differences(*objects, *samples, total), 20) << "the object's name replaces its content";

    // The report header's text object (7200 by 720 twips) shows its text,
    // and with object names its name alone.
    const RECT title{3, m_reportHeaderTop + 3, 477, m_reportHeaderTop + 45};
    EXPECT_GT(samples->inkCount(title), 50) << "the title's text";
    EXPECT_GT(differences(*objects, *samples, title), 50) << "the title's name replaces its text";

    // The picture below the field's line (4320 to 5040 twips, 360 high)
    // shows its content, which an object's name replaces.
    const RECT pictureBody{292, top + 17, 332, top + 23};
    EXPECT_GT(samples->inkCount(pictureBody), 100) << "the picture's content";
    EXPECT_EQ(objects->inkCount(pictureBody), 0) << "only the name, at the top";

    // Corner marks: an L of five black pixels inward at each corner of an
    // object without border lines, here the summary field's top-left and
    // bottom-right corners (pixels 240 and 335, 16 rows).
    struct Pixel {
        int32_t x;
        int32_t y;
        COLORREF colour;
    };
    for (const Pixel& p : {Pixel{240, footer, 0}, Pixel{241, footer, 0}, Pixel{242, footer, 0},
             Pixel{240, footer + 1, 0}, Pixel{240, footer + 2, 0}, Pixel{241, footer + 1, porttest::White},
             Pixel{243, footer, porttest::White}, Pixel{240, footer + 3, porttest::White}, Pixel{335, footer + 15, 0},
             Pixel{333, footer + 15, 0}, Pixel{335, footer + 13, 0}, Pixel{334, footer + 14, porttest::White}}) {
        SCOPED_TRACE(testing::Message() << "corner pixel " << p.x << ", " << p.y - footer);
        for (const porttest::Canvas* canvas : {names.get(), samples.get(), objects.get()})
            EXPECT_EQ(canvas->pixel(p.x, p.y), p.colour);
    }

    // The detail's rule (navy, 200 twips down from 240 twips on) and its
    // shaded box (240, 20 to 2880, 180: light grey inside navy lines) draw
    // in every view.
    for (const porttest::Canvas* canvas : {names.get(), samples.get(), objects.get()}) {
        EXPECT_EQ(canvas->pixel(500, top + 13), RGB(0, 0, 0x80)) << "the rule";
        EXPECT_EQ(canvas->pixel(108, top + 6), RGB(0xE0, 0xE0, 0xE0)) << "the box's fill";
        EXPECT_EQ(canvas->pixel(630, top + 6), porttest::White) << "right of everything";
    }
}

TEST_F(DesignDrawingSampleTest, AHiddenObjectShowsInTheSuppressedColours)
{
    viewOptions.showFields = 1;
    viewOptions.showObjectsNames = 0;
    RDSection* footer = m_document->getReportDefinition()->getSection(RDAreaPairCode::GroupKind, 0, 0, false);
    ASSERT_NE(footer, nullptr);
    RDReportObject* total = nullptr;
    for (int32_t i = 0; i < footer->getObjectCount(); ++i)
        if (footer->getObject(i)->isFieldObject())
            total = footer->getObject(i);
    ASSERT_NE(total, nullptr);
    auto* format = dynamic_cast<RDReportObjectFormat*>(total->getDesignObjectFormat());
    ASSERT_NE(format, nullptr);
    const COLORREF grey = RGB(0x96, 0x96, 0x96);
    for (const uint16_t visible : {1, 0}) {
        format->setVisible(visible);
        porttest::Canvas canvas(120, 40);
        ASSERT_TRUE(canvas.ready());
        CSPort port(&canvas.dc());
        // The field's place is 3600 to 5040 twips: at pixel 0 here.
        total->draw(port, -3600, 0, false);
        SCOPED_TRACE(visible ? "shown" : "hidden");
        EXPECT_EQ(canvas.pixel(0, 0), visible ? RGB(0, 0, 0) : grey) << "corner mark";
        int32_t inGrey = 0;
        int32_t ink = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 3; x < 93; ++x) {
                ink += canvas.pixel(x, y) != porttest::White ? 1 : 0;
                inGrey += canvas.pixel(x, y) == grey ? 1 : 0;
            }
        EXPECT_GT(ink, 20) << "the name is drawn";
        if (visible)
            EXPECT_EQ(inGrey, 0);
        else
            EXPECT_GT(inGrey, 10) << "the name in the suppressed text colour";
    }
}

} // namespace
