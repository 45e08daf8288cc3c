// A report with several sections holding objects, through save, open and
// save again, with an independent reader of the file's "Contents" looking
// for the section records where they belong.
#include "foundation/calendar/EngineClock.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/records/DocumentKey.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/TestObjects.h"
#include "tests/support/IndependentReportBody.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

struct FoundRecord {
    uint16_t tag;
    int depth;
};

// The section kinds' opening records, each around its record 140.
bool isSectionRecord(uint16_t tag)
{
    return tag >= 141 && tag <= 153 && tag % 2 == 1;
}

// The test objects are of the box kind, whose record holds record 158.
constexpr uint16_t ObjectRecord = 172;

// The records that hold nothing but records.
bool holdsRecords(uint16_t tag)
{
    return isSectionRecord(tag) || tag == ObjectRecord;
}

// Walks the records of `body` between `at` and `end`, descending into the
// records that hold records. False when a header or a body runs past the
// end.
bool walkRecords(const Bytes& body, size_t at, size_t end, int depth, uint8_t scramble,
    std::vector<FoundRecord>& found)
{
    while (at < end) {
        independentbody::RecordHeader header;
        if (!independentbody::readRecordHeader(body, at, end, scramble, header))
            return false;
        if (header.bodyStart + header.length > end) {
            ADD_FAILURE() << "record " << header.tag << " at depth " << depth << " runs past its end";
            return false;
        }
        found.push_back({header.tag, depth});
        const uint8_t inner = header.scrambled ? static_cast<uint8_t>(scramble ^ (header.tag & 0xFF)) : scramble;
        if (holdsRecords(header.tag)
            && !walkRecords(body, header.bodyStart, header.bodyStart + header.length, depth + 1, inner, found))
            return false;
        at = header.bodyStart + header.length;
    }
    return true;
}

class SectionReportFileTest : public ::testing::Test {
protected:
    void SetUp() override { EngineClock::setFixedTime({2026, 12, 27, 9, 0, 0}); }
    void TearDown() override { EngineClock::useSystemTime(); }

    static CString text(const fs::path& path) { return CString::FromUtf8(path.string()); }

    Bytes inflatedContents(const fs::path& path)
    {
        const fs::path body = folder.path() / "body";
        EXPECT_EQ(independentbody::inflateStream(path, "Contents", GetDocumentKey(), body), 0);
        std::ifstream in(body, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A new report whose detail area has three sections, the first holding
    // two objects and a guideline, and whose page header holds an object.
    void buildReport(RDReportDocument& document)
    {
        ASSERT_TRUE(document.OnNewDocument());
        RDReportDefinition* definition = document.getReportDefinition();
        ASSERT_NE(definition, nullptr);
        RDArea* detail = definition->getDetailArea()->getArea(true);
        for (uint16_t number = 1; number < 3; ++number) {
            RDSection* section = detail->getOwner()->createSection(true, number);
            section->setHeight(300 + number * 100);
            ASSERT_TRUE(detail->addSection(section));
        }
        definition->rebuildSectionList();
        RDSection* first = detail->getSection(0);
        first->setHeight(900);
        reporttest::place(first, RECT{1440, 100, 2880, 340}, reporttest::TestObject::Kind::text);
        reporttest::place(first, RECT{0, 400, 720, 800});
        ASSERT_TRUE(first->getObject(0)->attachToGuideline(first->addGuideline(340)));
        RDSection* pageHeader = definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
        reporttest::place(pageHeader, RECT{100, 50, 1100, 250});
    }

    TestModule module;
    TemporaryFolder folder;
};

TEST_F(SectionReportFileTest, SectionsWithObjectsSaveReopenAndSaveAgainToTheSameRecords)
{
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile and python3-cryptography");
    const fs::path first = folder.path() / "sections.rpt";
    const fs::path second = folder.path() / "reopened.rpt";
    const fs::path again = folder.path() / "again.rpt";
    {
        auto document = std::make_unique<RDReportDocument>();
        buildReport(*document);
        ASSERT_TRUE(document->OnSaveDocument(text(first)));
    }
    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(text(first)));
    RDReportDefinition* definition = reopened->getReportDefinition();
    ASSERT_NE(definition, nullptr);
    RDArea* detail = definition->getDetailArea()->getArea(true);
    ASSERT_EQ(detail->getSectionCount(), 3);
    EXPECT_EQ(detail->getSection(0)->getObjectCount(), 2);
    EXPECT_EQ(detail->getSection(2)->getHeight(), 500);
    EXPECT_EQ(detail->getSection(1)->getName(), CString(u"DetailSection2"));
    EXPECT_EQ(definition->getSection(RDAreaPairCode::PageKind, 0, 0, true)->getObject(0)->getBounds().right, 1100);
    ASSERT_TRUE(reopened->OnSaveDocument(text(second)));
    reopened.reset();
    // An open drops the guidelines (the definition re-snaps and removes
    // them), so the saves from the second on are the ones to agree.
    auto third = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(third->OnOpenDocument(text(second)));
    EXPECT_EQ(third->getReportDefinition()->getDetailArea()->getArea(true)->getSection(0)->getObjectCount(), 2);
    ASSERT_TRUE(third->OnSaveDocument(text(again)));
    const Bytes saved = inflatedContents(second);
    const Bytes savedAgain = inflatedContents(again);
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(saved == savedAgain);

    const Bytes before = inflatedContents(first);
    std::vector<FoundRecord> records;
    ASSERT_TRUE(walkRecords(before, 0, before.size(), 0, 0, records));
    // Every section is its kind's opening record holding record 140, then
    // its code (157), its options (255), its objects (158) and its closing
    // record, in that order.
    std::vector<uint16_t> detailRecords;
    int sections = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const uint16_t tag = records[i].tag;
        if (!isSectionRecord(tag))
            continue;
        ++sections;
        ASSERT_LT(i + 1, records.size());
        EXPECT_EQ(records[i + 1].tag, 140) << tag;
        EXPECT_EQ(records[i + 1].depth, records[i].depth + 1);
        size_t j = i + 2;
        while (j < records.size() && records[j].depth > records[i].depth)
            ++j;
        ASSERT_LT(j + 1, records.size());
        EXPECT_EQ(records[j].tag, 157);
        std::vector<uint16_t> rest;
        for (size_t k = j + 1; k < records.size() && records[k].tag != tag + 1; ++k) {
            if (records[k].depth == records[i].depth)
                rest.push_back(records[k].tag);
            if (records[k].tag == ObjectRecord) {
                ASSERT_LT(k + 1, records.size());
                EXPECT_EQ(records[k + 1].tag, 158) << "an object's record opens with the common record";
                EXPECT_EQ(records[k + 1].depth, records[k].depth + 1);
            }
        }
        EXPECT_FALSE(rest.empty());
        EXPECT_EQ(rest.front(), 255) << tag;
        if (tag == RDDetailSection::OpeningTag && detailRecords.empty())
            detailRecords = rest;
    }
    // Page, report and detail pairs: page header and footer, report header
    // and footer, three details.
    EXPECT_EQ(sections, 7);
    // The first detail section: options, two objects each followed by its
    // placement and formats, then the ruler with one guideline and its
    // closing record.
    ASSERT_GE(detailRecords.size(), 5u);
    EXPECT_EQ(std::count(detailRecords.begin(), detailRecords.end(), ObjectRecord), 2);
    EXPECT_NE(std::find(detailRecords.begin(), detailRecords.end(), uint16_t{266}), detailRecords.end());
    EXPECT_EQ(detailRecords.back(), 267);
    const auto firstObject = std::find(detailRecords.begin(), detailRecords.end(), ObjectRecord);
    const auto ruler = std::find(detailRecords.begin(), detailRecords.end(), uint16_t{266});
    EXPECT_LT(firstObject, ruler);
    for (auto at = firstObject; at < ruler; ++at) {
        if (*at == ObjectRecord) {
            EXPECT_EQ(*(at + 1), 190) << "each object is followed by its placement";
        }
    }
}

} // namespace
