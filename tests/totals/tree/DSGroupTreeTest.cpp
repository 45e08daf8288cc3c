// The group tree records a viewer reads: the header, each level's groups
// between a level header and a level end, capped levels shown as a window
// around the group asked for, then the identification and the end record.
#include "totals/tree/DSGroupTree.h"
#include "totals/tree/DSGroupTreeReader.h"

#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "totals/tree/DSTotallerNode.h"
#include "tests/totals/TotalsTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

using TreeBytes = std::vector<uint8_t>;

// Pairs hex digits into bytes and skips every other character, so spacing in the goldens is free.
// For "61", high becomes 6 and the next digit gives 6 * 16 + 1 = 0x61. Lowercase letters are
// skipped too, and an unpaired last digit is dropped, so goldens need uppercase and whole pairs.
TreeBytes treeBytesFromHex(const char* hex)
{
    TreeBytes bytes;
    int high = -1;
    for (const char* c = hex; *c; ++c) {
        int digit = -1;
        if (*c >= '0' && *c <= '9')
            digit = *c - '0';
        else if (*c >= 'A' && *c <= 'F')
            digit = *c - 'A' + 10;
        if (digit < 0)
            continue;
        // A high of -1 means the next digit starts a byte. Zero could not serve as that mark,
        // because 0 is a valid first digit.
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

// A group shows its first value.
uint32_t groupValueName(const DSTotaller& totaller, const DSTotallerNode& node, std::u16string& name)
{
    // Stays null until findGroup() fills it in, and the code below still checks it after an Ok
    // status.
    DSSubtotaller* group = nullptr;
    if (const uint32_t status = totaller.findGroup(node.getPath(), group); status != Status::Ok)
        return status;
    // Level 0 is the grand total, which is not a DSGroupSubtotaller, so the level test has to come
    // before the cast. The first value is read as zero-terminated UTF-16 text, which holds for the
    // string fields these tests group by.
    const auto* value = group && group->getLevel() != 0
        ? static_cast<const char16_t*>(static_cast<DSGroupSubtotaller*>(group)->getFirstValue())
        : nullptr;
    name = value ? value : u"";
    return Status::Ok;
}

// The two-level fixture of TwoLevelsAreWrittenRecordByRecord as written:
// Athens (x, y) and Bern (z), level 2 hidden, marked and last of several
// sources, an identification record of tag 5.
const char* const kTwoLevelTreeGolden =
    // Tree header: two levels, mask 3, two children.
    "61 90 05 50 07  02  00 00 00 03  00 02"
    // Level 1.
    "61 92 05 50 02  01 00"
    "E1 91 05 50 00 00 00 0F  01  41 74 68 65 6E 73 00  00 00  00 02  00  00 00"
    "E1 91 05 50 00 00 00 0D  01  42 65 72 6E 00  00 01  00 01  00  00 00"
    "21 93 05 50"
    // Level 2, marked and last of several sources.
    "61 92 05 50 02  02 03"
    "E1 91 05 50 00 00 00 0C  02  78 00  00 00 00 00  00 00  00  00 00"
    "E1 91 05 50 00 00 00 0C  02  79 00  00 00 00 01  00 00  00  00 00"
    "E1 91 05 50 00 00 00 0C  02  7A 00  00 01 00 00  00 00  00  00 00"
    "21 93 05 50"
    // Identification, then the end.
    "00 05"
    "20 00 05 50";

// Puts the bytes into a memory file and runs the real reader over them. The rewind is needed
// because writing leaves the position at the end. An empty vector skips the write, which lets the
// cut-short test start at size 0.
uint32_t readTree(const TreeBytes& bytes, DSGroupTreeContents& contents, const DSGroupTreeReadLimits& limits = {})
{
    auto* file = new CSMemFile(1 << 12);
    if (!bytes.empty()) {
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, 0x700, 0);
    return readGroupTree(archive, contents, limits);
}

// Builds a report, totals rows through it and writes the group tree to bytes. A test calls
// addGroup() once per level, outermost first, then total(), because the totaller info is built
// from the report definition as it stands at that moment. write() then yields the bytes, and
// groupsIn() lists the groups in them.
class GroupTreeTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_city = m_report.addDatabaseField(u"Orders", u"City", RDFieldDefinition::StringType);
        m_district = m_report.addDatabaseField(u"Orders", u"District", RDFieldDefinition::StringType);
    }

    // Each call adds the next inner level: City first and District second make City level 1 and
    // District level 2. A failed ASSERT here leaves only this helper, and the calling test carries
    // on.
    void addGroup(RDFieldDefinition* field)
    {
        auto* group = new RDGroupAreaPair(m_levels++, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        group->setGroupOptions(RDGroupOptions(field, 0, 0));
    }

    // Rows may come in any order, since the groups are sorted while totalling. Returns null when a
    // step of the setup fails, so callers check the result before using it. The checks are EXPECTs
    // because gtest's fatal assertions need a function returning void.
    std::unique_ptr<DSTotaller> total(const std::vector<std::pair<std::u16string, std::u16string>>& rows)
    {
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        if (!info)
            return nullptr;
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
        // Released before the totaller is checked, so the reference from create() is given back on
        // failure as well.
        info->release();
        if (!totaller)
            return nullptr;
        for (const auto& [city, district] : rows) {
            TestRecord record;
            record.set(m_city, textBytes(city));
            record.set(m_district, textBytes(district));
            EXPECT_EQ(totaller->accumulateRecord(record), Status::Ok);
        }
        // Closes the pass once all rows are in; the tree is written only from a totaller that has
        // been through this.
        EXPECT_EQ(totaller->finishPass(), Status::Ok);
        return totaller;
    }

    DSGroupTreeSource namedSource(const DSTotaller& totaller)
    {
        DSGroupTreeSource source;
        // The lambda holds the totaller by reference, so the source must not be used after that
        // totaller is gone.
        source.groupName = [&totaller](const DSTotallerNode& node, std::u16string& name) {
            return groupValueName(totaller, node, name);
        };
        return source;
    }

    // The bytes written, the status through `status`.
    static TreeBytes write(const DSTotaller& totaller, const DSGroupTreeRequest& request,
        const DSGroupTreeSource& source, uint32_t& status)
    {
        auto* file = new CSMemFile(1 << 12);
        CSRecordArchive archive(file, 0x700, 0);
        status = writeGroupTree(totaller, archive, request, source);
        // The archive has to be flushed before the file's data is read, or bytes it still buffers
        // would be absent from the result. This also runs after a refused write, where the caller
        // judges by status and ignores the bytes.
        EXPECT_EQ(archive.flush(), Status::Ok);
        const BYTE* data = file->data();
        return data ? TreeBytes(data, data + file->getLength()) : TreeBytes();
    }

    // The names of the groups written, in order, each with its level.
    static std::vector<std::string> groupsIn(const TreeBytes& bytes)
    {
        // Walks the records by hand instead of calling readGroupTree(), so the writer's tests do
        // not depend on the reader being right.
        std::vector<std::string> groups;
        auto* file = new CSMemFile(1 << 12);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        CSRecordArchive archive(file, 0x700, 0);
        uint16_t level = 0;
        for (;;) {
            uint16_t tag = 0;
            uint16_t version = 0;
            uint32_t length = 0;
            // A missing end record shows up here as a failed header read. The break keeps the loop
            // from running on forever over the same bad data.
            if (archive.readRecordHeader(tag, version, length) != Status::Ok) {
                ADD_FAILURE() << "unreadable record";
                break;
            }
            if (tag == DSGroupTreeRecord::End)
                break;
            // The level number is the first word of a level header. It is remembered so that the
            // depth of each following group can be compared with it.
            if (tag == DSGroupTreeRecord::LevelHeader) {
                EXPECT_EQ(archive.readPackedWord(level), Status::Ok);
            }
            if (tag == DSGroupTreeRecord::Group) {
                uint16_t depth = 0;
                CString name;
                EXPECT_EQ(archive.readPackedWord(depth), Status::Ok);
                EXPECT_EQ(depth, level);
                EXPECT_EQ(archive.readString(name), Status::Ok);
                std::string text;
                // Each UTF-16 unit is narrowed to one char, which loses nothing as long as the
                // test names are plain ASCII.
                for (int32_t i = 0; i < name.GetLength(); ++i)
                    text += static_cast<char>(name[i]);
                groups.push_back(text);
            }
            // Moves past the fields not read above, and past whole records of other kinds, so the
            // next header read starts on a record boundary.
            EXPECT_EQ(archive.skipRestOfRecord(), Status::Ok);
        }
        return groups;
    }

    TestReport m_report;
    RDFieldDefinition* m_city = nullptr;
    RDFieldDefinition* m_district = nullptr;
    uint16_t m_levels = 0;
};

TEST_F(GroupTreeTest, TwoLevelsAreWrittenRecordByRecord)
{
    addGroup(m_city);
    addGroup(m_district);
    // Athens: x, y; Bern: z.
    auto totaller = total({{u"Bern", u"z"}, {u"Athens", u"y"}, {u"Athens", u"x"}});
    ASSERT_NE(totaller, nullptr);
    // Level 2 is hidden from the tree's mask; the report marks it, and it is
    // the last level of one of several data sources.
    totaller->getTotallerInfo()->getGroupSubtotalInfo(2)->setSectionOption(1);
    DSGroupTreeSource source = namedSource(*totaller);
    source.manySources = true;
    // The bit number is the level number: 1u << 2 is 4 and marks level 2 only. Together with
    // manySources it gives the level 2 header its flags of 03, while level 1 keeps 00.
    source.markedLevels = 1u << 2;
    // The identification is an empty record of tag 5, seen in the golden as "00 05". endRecord()
    // is called only if the record was really begun.
    source.writeIdentification = [](CSRecordArchive& archive) {
        const uint32_t status = archive.beginRecord(5, 0x700, 0);
        return status == Status::Ok ? archive.endRecord() : status;
    };
    uint32_t status = 0;
    const TreeBytes bytes = write(*totaller, DSGroupTreeRequest{}, source, status);
    ASSERT_EQ(status, Status::Ok);
    // The header's mask of 3 is bit 0 for the report plus bit 1 for level 1. A visible level 2
    // would add 4 and make it 7.
    EXPECT_EQ(bytes, treeBytesFromHex(kTwoLevelTreeGolden));
}

TEST_F(GroupTreeTest, AReportThatKeepsNoTreeWritesTheHeaderAndTheEnd)
{
    addGroup(m_city);
    auto totaller = total({{u"Bern", u"z"}, {u"Athens", u"y"}});
    ASSERT_NE(totaller, nullptr);
    DSGroupTreeSource source = namedSource(*totaller);
    source.keepsTree = false;
    uint32_t status = 0;
    const TreeBytes bytes = write(*totaller, DSGroupTreeRequest{}, source, status);
    ASSERT_EQ(status, Status::Ok);
    // The header still states one level and mask 3, but its child count is 0 although the totaller
    // has two cities. No level record follows.
    EXPECT_EQ(bytes, treeBytesFromHex("61 90 05 50 07  01  00 00 00 03  00 00  20 00 05 50"));
}

TEST_F(GroupTreeTest, AReportWithoutGroupsWritesAnEmptyHeader)
{
    auto totaller = total({{u"Bern", u"z"}});
    ASSERT_NE(totaller, nullptr);
    uint32_t status = 0;
    const TreeBytes bytes = write(*totaller, DSGroupTreeRequest{}, namedSource(*totaller), status);
    ASSERT_EQ(status, Status::Ok);
    // With no groups the level count is 0 and only the report's own bit remains in the mask, hence
    // 1. The single record counts as no child.
    EXPECT_EQ(bytes, treeBytesFromHex("61 90 05 50 07  00  00 00 00 01  00 00  20 00 05 50"));
}

TEST_F(GroupTreeTest, APathPastTheChildrenIsRefused)
{
    addGroup(m_city);
    auto totaller = total({{u"Bern", u"z"}, {u"Athens", u"y"}});
    ASSERT_NE(totaller, nullptr);
    DSGroupTreeRequest request;
    // Bern and Athens sit at indices 0 and 1, so 2 is the first index past the end.
    ASSERT_TRUE(request.path.push(2));
    uint32_t status = 0;
    (void)write(*totaller, request, namedSource(*totaller), status);
    EXPECT_EQ(status, DSTotallerStatus::PathOutOfRange);
}

// One request and the window it should produce: index is the position asked for among the 20
// groups, first and last are the inclusive bounds of what is shown.
struct TreeWindowCase {
    uint32_t index;
    uint32_t first;
    uint32_t last;
};

class GroupTreeWindowTest : public GroupTreeTest, public ::testing::WithParamInterface<TreeWindowCase> {};

// With a cap of 5 the window starts two before the index: 10 gives 8 to 12. Index 1 is clamped to
// 0 to 4. Index 18 starts at 16 and runs out at 19, leaving four groups, while the last index, 19,
// gets a full window of 15 to 19.
TEST_P(GroupTreeWindowTest, ACappedLevelShowsAWindowAroundThePath)
{
    addGroup(m_city);
    std::vector<std::pair<std::u16string, std::u16string>> rows;
    // Rows go in backwards, so the expected order can only come from sorting. The two-digit names
    // make text order equal to number order.
    for (int i = 19; i >= 0; --i)
        rows.push_back({u"c" + std::u16string(1, u'0' + i / 10) + std::u16string(1, u'0' + i % 10), u"d"});
    auto totaller = total(rows);
    ASSERT_NE(totaller, nullptr);
    DSGroupTreeRequest request;
    request.levelLimits = {5};
    ASSERT_TRUE(request.path.push(GetParam().index));
    uint32_t status = 0;
    const TreeBytes bytes = write(*totaller, request, namedSource(*totaller), status);
    ASSERT_EQ(status, Status::Ok);
    std::vector<std::string> expected;
    for (uint32_t i = GetParam().first; i <= GetParam().last; ++i)
        expected.push_back("c" + std::to_string(i / 10) + std::to_string(i % 10));
    EXPECT_EQ(groupsIn(bytes), expected);
    // What the viewer reads back is the same window.
    DSGroupTreeContents contents;
    ASSERT_EQ(readTree(bytes, contents), Status::Ok);
    ASSERT_EQ(contents.levels.size(), 1u);
    std::vector<std::string> read;
    for (const DSGroupTreeGroup& group : contents.levels[0].groups) {
        // Paths carry the position among all of the parent's children, not within the window. For
        // index 10 the first group read has path index 8, the next one 9. The check must precede
        // the push_back, as read.size() serves as the offset.
        EXPECT_EQ(group.path.indices[0], GetParam().first + read.size());
        read.push_back(std::string(group.name.begin(), group.name.end()));
    }
    EXPECT_EQ(read, expected);
}

// One step short of the end the window holds only four groups.
INSTANTIATE_TEST_SUITE_P(Windows, GroupTreeWindowTest,
    ::testing::Values(TreeWindowCase{1, 0, 4}, TreeWindowCase{10, 8, 12}, TreeWindowCase{18, 16, 19},
        TreeWindowCase{19, 15, 19}, TreeWindowCase{0, 0, 4}));

TEST_F(GroupTreeTest, ACappedLevelBelowThePathStartsAtTheCallersWindowStart)
{
    addGroup(m_city);
    std::vector<std::pair<std::u16string, std::u16string>> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back({u"c" + std::u16string(1, u'0' + i / 10) + std::u16string(1, u'0' + i % 10), u"d"});
    auto totaller = total(rows);
    ASSERT_NE(totaller, nullptr);
    DSGroupTreeRequest request;
    request.levelLimits = {3};
    // The path is empty, so nothing centres the window and windowStart decides: 7 with a cap of 3
    // shows indices 7, 8 and 9.
    request.windowStart = 7;
    uint32_t status = 0;
    const TreeBytes bytes = write(*totaller, request, namedSource(*totaller), status);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(groupsIn(bytes), (std::vector<std::string>{"c07", "c08", "c09"}));
}

TEST_F(GroupTreeTest, APathOnlyOpensItsOwnBranchAboveTheCappedLevel)
{
    addGroup(m_city);
    addGroup(m_district);
    auto totaller = total({{u"Bern", u"z"}, {u"Athens", u"y"}, {u"Athens", u"x"}, {u"Athens", u"w"}});
    ASSERT_NE(totaller, nullptr);
    DSGroupTreeRequest request;
    // One limit per level, outermost first. The 0 puts no window on level 1, and the 2 caps the
    // districts. Athens' districts sort to w, x, y, so the path 0, 2 means y.
    request.levelLimits = {0, 2};
    ASSERT_TRUE(request.path.push(0));
    ASSERT_TRUE(request.path.push(2));
    uint32_t status = 0;
    const TreeBytes bytes = write(*totaller, request, namedSource(*totaller), status);
    ASSERT_EQ(status, Status::Ok);
    // Level 1 shows only Athens, on the path; level 2 a window of two
    // ending at y, Athens' third district.
    EXPECT_EQ(groupsIn(bytes), (std::vector<std::string>{"Athens", "x", "y"}));
}

TEST_F(GroupTreeTest, ExtraLevelsStopBelowThePath)
{
    addGroup(m_city);
    addGroup(m_district);
    auto totaller = total({{u"Bern", u"z"}, {u"Athens", u"y"}});
    ASSERT_NE(totaller, nullptr);
    DSGroupTreeRequest request;
    // Counted from the end of the path. The path is empty here, so one extra level reaches the
    // cities, and districts y and z are left out.
    request.extraLevels = 1;
    uint32_t status = 0;
    const TreeBytes bytes = write(*totaller, request, namedSource(*totaller), status);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(groupsIn(bytes), (std::vector<std::string>{"Athens", "Bern"}));
}

} // namespace

namespace {

// Builds an expected group from its full path, starting at the root. Fields not set here keep
// their defaults and take part in the comparison as such.
DSGroupTreeGroup treeGroup(std::vector<uint32_t> path, const std::u16string& name, uint32_t children)
{
    DSGroupTreeGroup group;
    for (uint32_t index : path)
        group.path.push(index);
    group.name = name;
    group.childCount = children;
    return group;
}

TEST(GroupTreeReaderTest, TheWritersGoldenReadsBackAsTheTree)
{
    DSGroupTreeContents contents;
    ASSERT_EQ(readTree(treeBytesFromHex(kTwoLevelTreeGolden), contents), Status::Ok);
    DSGroupTreeContents expected;
    expected.levelCount = 2;
    expected.levelMask = 3;
    expected.rootChildCount = 2;
    // Each entry is level number, flags and groups. The paths name the parent as well: z is {1,
    // 0}, the first district of the second city, which the golden stores as 00 01 00 00.
    expected.levels = {
        {1, 0, {treeGroup({0}, u"Athens", 2), treeGroup({1}, u"Bern", 1)}},
        {2, DSGroupTreeRecord::LastLevelOfManySources | DSGroupTreeRecord::MarkedLevel,
            {treeGroup({0, 0}, u"x", 0), treeGroup({0, 1}, u"y", 0), treeGroup({1, 0}, u"z", 0)}},
    };
    EXPECT_EQ(contents, expected);
}

TEST(GroupTreeReaderTest, DamagedRecordsAreRefusedAndLeaveNothing)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        // Nearly all the damage is reported as an invalid record. Only the case without an end
        // record overrides this, because there the reader runs out of bytes.
        uint32_t status = Status::InvalidTlvRecord;
    };
    // Each case replaces one piece of the golden text. For example, 1A makes the level count 26,
    // and mask 0B sets bit 3 although the tree has two levels. An empty replacement removes whole
    // bytes, so the digits around it still pair up.
    const Case cases[] = {
        {"levels past 25", "07  02  00 00 00 03", "07  1A  00 00 00 03"},
        {"report bit missing", "02  00 00 00 03", "02  00 00 00 02"},
        {"mask bit past the levels", "02  00 00 00 03", "02  00 00 00 0B"},
        {"index past the root's children", "00 00 00 03  00 02", "00 00 00 03  00 01"},
        {"depth unlike its level", "0F  01  41", "0F  02  41"},
        {"level past the count", "02  02 03", "02  03 03"},
        {"level repeated", "02  02 03", "02  01 03"},
        {"unknown level flag", "02  01 00", "02  01 04"},
        {"groups out of order", "42 65 72 6E 00  00 01", "42 65 72 6E 00  00 00"},
        {"index past the parent's children", "79 00  00 00 00 01", "79 00  00 00 00 02"},
        {"level end with content", "21 93 05 50", "61 93 05 50 01 00"},
        {"another version", "61 90 05 50", "61 90 05 51"},
        {"a group outside a level", "61 92 05 50 02  01 00", ""},
        {"a level after the identification", "61 92 05 50 02  02 03", "00 05  61 92 05 50 02  02 03"},
        {"a level inside a level", "21 93 05 50", ""},
        {"no end record", "20 00 05 50", "", Status::EndOfFile},
        {"the header missing", "61 90 05 50 07  02  00 00 00 03  00 02", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string hex = kTwoLevelTreeGolden;
        // Only the first match is changed, so "21 93 05 50" hits the end of level 1. The golden's
        // literals join without a space between them, so a pattern must lie within one of them and
        // match its double spaces exactly.
        const size_t at = hex.find(c.from);
        ASSERT_NE(at, std::string::npos);
        hex.replace(at, std::strlen(c.from), c.to);
        DSGroupTreeContents contents;
        // A leftover value that the reader must wipe, otherwise the final comparison with a
        // default object fails.
        contents.levelCount = 9;
        EXPECT_EQ(readTree(treeBytesFromHex(hex.c_str()), contents), c.status);
        EXPECT_EQ(contents, DSGroupTreeContents{});
    }
}

TEST(GroupTreeReaderTest, EveryCutShortTreeIsRefused)
{
    const TreeBytes whole = treeBytesFromHex(kTwoLevelTreeGolden);
    // Tries each length from 0 to one byte short of the whole. Cuts on a record boundary count
    // too: without the end record, even a tree whose other records are complete must be refused.
    // The exact status is left open, as it may differ with the place of the cut.
    for (size_t size = 0; size < whole.size(); ++size) {
        DSGroupTreeContents contents;
        EXPECT_NE(readTree(TreeBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)), contents),
            Status::Ok)
            << size;
    }
}

// Both limits are inclusive: 5 groups and 6 units just fit, and one less of either refuses the
// tree. A group limit of 0 means none are allowed, not that there is no limit.
TEST(GroupTreeReaderTest, TheLimitsBoundGroupsAndNames)
{
    struct Case {
        uint32_t maxGroups;
        uint32_t maxNameLength;
        bool reads;
    };
    // Five groups, the longest name "Athens" of six units.
    const Case cases[] = {{5, 6, true}, {4, 6, false}, {5, 5, false}, {0, 100, false}};
    for (const Case& c : cases) {
        DSGroupTreeContents contents;
        const uint32_t status =
            readTree(treeBytesFromHex(kTwoLevelTreeGolden), contents, DSGroupTreeReadLimits{c.maxGroups, c.maxNameLength});
        EXPECT_EQ(status == Status::Ok, c.reads) << c.maxGroups << " " << c.maxNameLength;
    }
}

} // namespace
