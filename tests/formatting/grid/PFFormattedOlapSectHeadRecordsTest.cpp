// An OLAP grid's formatted section heading written into an encapsulated
// page and read back by the independent decoder of the page tests: record
// 85 with the heading's place and size, then its empty end record 86.
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "formatting/grid/PFFormattedOlapSectHeadObject.h"
#include "formatting/pages/PFEncapsulatedPageWriter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/utilities/RunProgram.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Puts one section heading on a page of its own, writes that page to a memory block, and has an
// external Python decoder turn the block into JSON, in which the test looks for the heading's
// numbers. Data goes from the formatted object through section, page and block to a file in the
// temporary folder, then back as text. Both files are overwritten on each call, and the decoder
// has to be present before writeAndDecode is used.
class OlapHeadingRecordsTest : public crosstabtest::CrossTabReport {
protected:
    // The heading at (x, y), `width` x `height`, on a page of its own,
    // written and decoded; the decoder's JSON, empty when it failed.
    std::string writeAndDecode(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        heading = std::make_unique<RDOlapGridSectionHeadingObject>(section, nullptr);
        auto* page = new PFFormattedPage(1, 12000, 15000, 0, 12000);
        // This reference is given back by release() after the write; the written block belongs to
        // `result` and outlives the page.
        page->addRef();
        auto* formattedSection = new PFFormattedSection(section, 0);
        // High enough for both places tried: the lower one ends at 240 + 1440 = 1680.
        formattedSection->height = 6000;
        formattedSection->setSectionOptions(new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 1, 1));
        auto* formatted = new PFFormattedOlapSectHeadObject(heading.get());
        formatted->formattedSection = formattedSection;
        EXPECT_EQ(formatted->computeEffectiveFormats(nullptr, 0, 0), 0u);
        formatted->formatted = 1;
        formatted->x = x;
        formatted->y = y;
        formatted->width = width;
        formatted->height = height;
        EXPECT_EQ(formattedSection->addObject(formatted), 0u);
        uint16_t discard = 0;
        EXPECT_EQ(page->placeSection(formattedSection, discard, nullptr), 0u);
        PFEncapsulatedPageRequest request;
        request.printableWidth = 12000;
        request.printableHeight = 15000;
        PFEncapsulatedPageResult result;
        ClearCurrentError();
        const uint32_t status = WriteEncapsulatedPage(page, request, PFPageOutput::MemoryBlock, -1, result);
        page->release();
        EXPECT_EQ(status, 0u);
        if (status)
            return {};
        const fs::path file = folder.path() / "heading.epf";
        const fs::path json = folder.path() / "heading.json";
        {
            // The inner scope closes the stream, so the bytes are all in the file before the
            // decoder opens it.
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(result.block.get()), static_cast<std::streamsize>(result.size));
        }
        // Starting at -1 keeps a decoder that never ran from passing as exit status 0.
        int32_t exitStatus = -1;
        EXPECT_TRUE(RunProgram(u"/usr/bin/python3",
            {CString::FromUtf8(LUMORA_EPF_DECODER), CString::FromUtf8(file.string()), u"--out",
                CString::FromUtf8(json.string())},
            0, true, &exitStatus));
        EXPECT_EQ(exitStatus, 0);
        std::ifstream in(json);
        // A file that could not be opened reads as an empty string, which the test refuses before
        // it searches.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool decoderAvailable() { return fs::exists("/usr/bin/python3") && fs::exists(LUMORA_EPF_DECODER); }

    std::unique_ptr<RDOlapGridSectionHeadingObject> heading;
    TemporaryFolder folder;
};

TEST_F(OlapHeadingRecordsTest, TheHeadingIsWrittenAsRecords85And86)
{
    if (!decoderAvailable())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    const struct {
        int32_t x, y, width, height;
    } places[] = {{120, 240, 8640, 1440}, {0, 0, 1640, 300}};
    for (const auto& place : places) {
        const std::string page = writeAndDecode(place.x, place.y, place.width, place.height);
        ASSERT_FALSE(page.empty());
        // Flags, format, border and object may be any number; only place and size are captured.
        // The brackets close right after the one object, so a second record 85 on the page would
        // not match.
        const std::regex heading("\"85\": \\[\\{\"flags\": [0-9]+, \"format\": [0-9]+, \"border\": [0-9]+, "
                                 "\"object\": [0-9]+, \"x\": ([0-9]+), \"y\": ([0-9]+), \"width\": ([0-9]+), "
                                 "\"height\": ([0-9]+), \"toolTip\": \"\", \"link\": \"\"\\}\\]");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(page, match, heading)) << page;
        EXPECT_EQ(std::stoi(match[1]), place.x);
        EXPECT_EQ(std::stoi(match[2]), place.y);
        EXPECT_EQ(std::stoi(match[3]), place.width);
        EXPECT_EQ(std::stoi(match[4]), place.height);
        // The two numbers must be neighbours in the decoder's output, so the end record follows
        // with nothing nested between.
        EXPECT_NE(page.find("85, 86"), std::string::npos) << page;
    }
}

} // namespace
