// Every test page is read by an independent decoder (Python's struct, from
// the layout of the records alone), so that a writer and a reader sharing a
// mistake cannot pass together.
#include "formatting/pages/PFEncapsulatedPageWriter.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pictures/PFFormattedChartObject.h"
#include "foundation/utilities/RunProgram.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A graphic object the decoder sees as images.
class DecodedImageProbe : public pagestest::ObjectProbe, public PFPageImageSource {
public:
    DecodedImageProbe(PFFormattedSection* section, RECT bounds) : ObjectProbe(nullptr, section, bounds) {}
    // No request in this test sets an option under this key, so the probe gets the default
    // treatment: both a metafile (106) and a bitmap (72), as the expected tag list of the
    // placeholder page shows.
    uint16_t imageOptionKey() const override { return EPOptionMapImageMode; }
    // Stands in for a picture object's record (69), whose fields the
    // decoder leaves to the objects.
    uint32_t writeToArchive(CSRecordArchive& archive, int32_t, int32_t) override
    {
        // A zero status means success here: each step runs only while the status is still zero,
        // and the first failure is what the caller gets. Since this replaces the base probe's
        // record, tag 90 is not written for this object.
        uint32_t status = archive.beginRecord(69, 0x550, 2);
        status = status ? status : archive.writePackedLong(x);
        return status ? status : archive.endRecord();
    }
};

bool decoderAvailable()
{
    return fs::exists("/usr/bin/python3") && fs::exists(LUMORA_EPF_DECODER);
}

class EncapsulatedPageDecoderTest : public ::testing::Test {
protected:
    // Writes the page into the folder and decodes it; the decoder's JSON.
    std::string decode(PFFormattedPage* page, const PFEncapsulatedPageRequest& request, const char* name)
    {
        // The checks in this helper are EXPECT and not ASSERT because ASSERT returns without a
        // value, which a function returning a string cannot do. A failed write therefore goes on
        // to the decoder as well.
        PFEncapsulatedPageResult result;
        EXPECT_EQ(WriteEncapsulatedPage(page, request, PFPageOutput::MemoryBlock, -1, result), 0u);
        // The name keeps the files of one test apart, since several pages are decoded into the
        // same folder.
        const fs::path file = folder.path() / (std::string(name) + ".epf");
        const fs::path json = folder.path() / (std::string(name) + ".json");
        {
            // The inner block closes the stream, so that the bytes are on disk before the decoder
            // is started on the file.
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(result.block.get()), static_cast<std::streamsize>(result.size));
        }
        std::vector<CString> arguments = {CString::FromUtf8(LUMORA_EPF_DECODER), CString::FromUtf8(file.string()),
            u"--out", CString::FromUtf8(json.string())};
        // Starts at a failing value, so a run that leaves it unset cannot pass for exit status 0.
        int32_t exitStatus = -1;
        EXPECT_TRUE(RunProgram(u"/usr/bin/python3", arguments, 0, true, &exitStatus));
        EXPECT_EQ(exitStatus, 0) << name;
        std::ifstream in(json);
        // Stream buffer iterators keep the white space, which the searched strings depend on. If
        // the JSON is missing the result is an empty string, and the searches below then fail.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TestModule m_module;
    TemporaryFolder folder;
};

TEST_F(EncapsulatedPageDecoderTest, EveryTestPageDecodesWhole)
{
    if (!decoderAvailable())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    PFEncapsulatedPageRequest request;
    // Without a page the frame is still complete: the list runs from record 1 to the closing 0,
    // with an image group (70, 71) that holds nothing.
    const std::string empty = decode(nullptr, request, "empty");
    EXPECT_NE(empty.find("\"records\": [1, 82, 81, 2, 3, 7, 8, 74, 75, 89, 90, 9, 10, 4, 70, 71, 0]"),
        std::string::npos)
        << empty;
    EXPECT_NE(empty.find("\"driver\": \"DISPLAY\""), std::string::npos) << empty;

    PFEncapsulatedPageRequest prefixed;
    prefixed.printer.driverName = u"ab";
    prefixed.options[EPOptionValueFormat] = 0x20;
    EXPECT_NE(decode(nullptr, prefixed, "prefixed").find("\"driver\": \"ab\""), std::string::npos);

    PFPageOrigin origin;
    origin.groupPath = {2, 5};
    // Above 32767, so a page number squeezed into a signed 16-bit field would not come back as
    // 40000.
    origin.containingPageNumber = 40000;
    PFEncapsulatedPageRequest viewed;
    viewed.origin = &origin;
    const std::string view = decode(nullptr, viewed, "viewed");
    EXPECT_NE(view.find("\"groupPath\": \"2-5\""), std::string::npos) << view;
    EXPECT_NE(view.find("\"containingPage\": 40000"), std::string::npos) << view;
    EXPECT_NE(view.find("\"process\": 0"), std::string::npos) << view;

    // Only the addresses of these integers count: two different definition pointers, which come
    // back as runs 1 and 2. No definition lies behind them, so nothing may be read through them.
    const int reportA = 0, reportB = 0;
    const int objects[2] = {};
    PFFormattedPage nested(1, 0, 0, 0, 0);
    PFEncapsulatedPageRequest withSubreports;
    withSubreports.subreports = {
        PFSubreportPageInstance{&objects[0], reinterpret_cast<const RDReportDefinition*>(&reportA), &nested, 2},
        PFSubreportPageInstance{&objects[1], reinterpret_cast<const RDReportDefinition*>(&reportB), nullptr, 0}};
    const std::string runs = decode(nullptr, withSubreports, "subreports");
    // The first run's 2 groups are the last member of its instance. The search stops at the second
    // run's number, so that run's counts are not checked.
    EXPECT_NE(runs.find("\"5\": [{\"run\": 1, \"images\": 0, \"groups\": 2}, {\"run\": 2"), std::string::npos)
        << runs;

    // A page with a detail section whose one object is a placeholder.
    RDSection detail;
    detail.setSectionCode(RDSectionCode(RDAreaCode(RDAreaPairCode::DetailKind, 0, 1), 0));
    auto* page = new PFFormattedPage(3, 12000, 15000, 0, 12000);
    page->addRef();
    auto* section = new PFFormattedSection(&detail, 0);
    section->height = 300;
    section->setSectionOptions(new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 1, 1));
    auto* probe = new pagestest::ObjectProbe(nullptr, section, RECT{0, 0, 500, 200});
    probe->placeholder = 1;
    // The placeholder spans 0 to 500 and the image 600 to 1000; they are added in the order in
    // which their records are expected.
    ASSERT_EQ(section->addObject(probe), 0u);
    ASSERT_EQ(section->addObject(new DecodedImageProbe(section, RECT{600, 0, 1000, 200})), 0u);
    uint16_t discard = 0;
    ASSERT_EQ(page->placeSection(section, discard, nullptr), 0u);
    PFEncapsulatedPageRequest parts;
    parts.options[EPOptionPlaceHolder] = EPPlaceHolderType::lmAllowPlaceHolders;
    parts.printableWidth = 12000;
    parts.printableHeight = 15000;
    const std::string placed = decode(page, parts, "placeholder");
    // The decoded text is a copy, so the page can go before the text is searched.
    page->release();
    // 83 stands where the first probe's own tag 90 would be, and 69 is the image probe's record.
    EXPECT_NE(placed.find("46, 83, 69, 47"), std::string::npos) << placed;
    // The closing bracket ties the match to the end of the list: the image group has to be the
    // last thing before the closing record 0.
    EXPECT_NE(placed.find("70, 106, 72, 71, 0]"), std::string::npos) << placed;
    // Counts image objects and not records: this one object gave both 106 and 72.
    EXPECT_NE(placed.find("\"images\": 1"), std::string::npos) << placed;
    EXPECT_NE(placed.find("\"page\": 3"), std::string::npos) << placed;
    // The report-part page flag (bit 3) of record 9.
    EXPECT_NE(placed.find("\"flags\": 8"), std::string::npos) << placed;
}

} // namespace

// Stands outside the unnamed namespace but can still use the fixture in it, as both are in the
// same translation unit.
TEST_F(EncapsulatedPageDecoderTest, AChartIsAnImageObjectWithItsRecordSixtyThree)
{
    if (!decoderAvailable())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    RDSection footer;
    footer.setSectionCode(RDSectionCode(RDAreaCode(RDAreaPairCode::ReportKind, 0, 1), 0));
    auto* page = new PFFormattedPage(1, 12000, 15000, 0, 12000);
    page->addRef();
    auto* section = new PFFormattedSection(&footer, 0);
    section->height = 2000;
    section->setSectionOptions(new RDSectionOptionsInstance(RDAreaPairCode::ReportKind, 1, 1));
    auto* chart = new PFFormattedChartObject(nullptr, section);
    // The three values differ, so a record with two of them exchanged fails the searches below.
    chart->x = 100;
    chart->width = 3000;
    chart->height = 1500;
    chart->setObjectFormat(new RDReportObjectFormatInstance);
    ASSERT_EQ(section->addObject(chart), 0u);
    uint16_t discard = 0;
    ASSERT_EQ(page->placeSection(section, discard, nullptr), 0u);
    PFEncapsulatedPageRequest request;
    request.printableWidth = 12000;
    request.printableHeight = 15000;
    const std::string decoded = decode(page, request, "chart");
    page->release();
    // This search ends after x and the next starts at the width, so whatever the decoder prints
    // between them is left unchecked. The image index counts from 0, while the number of images is
    // 1.
    EXPECT_NE(decoded.find("\"63\": [{\"x\": 100"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("\"width\": 3000, \"height\": 1500, \"image\": 0"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("\"images\": 1"), std::string::npos) << decoded;
}
