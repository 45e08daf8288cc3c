// Links of formatted objects: the kinds' names, the subreport identifier,
// whether link information travels in a page (with its diagnostic entry),
// relative HTML links kept inside the report's folder, tool tips, and the
// common header, report-part and placeholder records read back.
#include "formatting/pages/PFHyperlinks.h"

#include "formatting/pages/PFFormattedSection.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "report/sections/RDSection.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Checks the functions that name, decide, resolve and write the links of formatted objects.
// Several tests run tables of cases through functions that need only their arguments; the hot spot
// and flag tests build an object probe instead. The record tests share a fixture: they write
// through its archive, read the bytes back through a second archive over a copy, and take the
// fields in the order they were written.
TEST(HyperlinkKindTest, EveryKindHasItsNameAndOthersAreUnknown)
{
    // The kinds run from 0 to 12 without a gap; 13 is the first value past them and 0xFFFFFFFF the
    // largest a uint32_t holds.
    const std::map<uint32_t, std::u16string> names = {{0, u"RDHyperlinkWebsite"}, {1, u"RDHyperlinkEmail"},
        {2, u"RDHyperlinkHtml"}, {3, u"RDHyperlinkLumoraReport"}, {4, u"RDHyperlinkWebsiteFieldValue"},
        {5, u"RDHyperlinkEmailFieldValue"}, {6, u"RDHyperlinkUndefined"}, {7, u"RDHyperlinkDrilldown"},
        {8, u"RDHyperlinkReportObject"}, {9, u"RDHyperlinkMixed"}, {10, u"RDHyperlinkReportObjectDisabled"},
        {11, u"RDHyperlinkReportObjectAbsolute"}, {12, u"RDHyperlinkReportObjectRelative"}, {13, u"UNKNOWN"},
        {0xFFFFFFFF, u"UNKNOWN"}};
    for (const auto& [kind, name] : names)
        EXPECT_EQ(std::u16string(PFHyperlinkKind::name(kind)), name) << kind;
}

struct IdentifierCase {
    uint32_t areaKind;
    uint32_t ordinal;
    bool header;
    uint32_t section;
    int32_t x;
    int32_t y;
    const char* expected;
};

TEST(SubreportIdentifierTest, AreaPrefixOrdinalSideSectionAndPosition)
{
    // The parts are SR, area letter, ordinal, H or F for the header or footer side, section, x and
    // y. Kinds 1 to 4 give P, R, G and D, and kind 9, outside them, gives U. So {3, 2, true, 0,
    // 1440, 720} becomes SR_G_2_H_0_1440_720, and a negative x keeps its minus sign.
    const IdentifierCase cases[] = {{3, 2, true, 0, 1440, 720, "SR_G_2_H_0_1440_720"},
        {1, 0, false, 1, 0, 15, "SR_P_0_F_1_0_15"}, {2, 0, true, 3, 100, 0, "SR_R_0_H_3_100_0"},
        {4, 0, true, 0, -20, 7, "SR_D_0_H_0_-20_7"}, {9, 5, false, 2, 1, 2, "SR_U_5_F_2_1_2"}};
    for (const IdentifierCase& c : cases)
        EXPECT_EQ(MakeSubreportIdentifier(c.areaKind, c.ordinal, c.header, c.section, c.x, c.y).ToUtf8(), c.expected);
    // An object without a section has no area to name, so its identifier is empty, not partly
    // filled.
    RDReportObject unplaced;
    EXPECT_TRUE(MakeSubreportIdentifier(unplaced).IsEmpty());
}

TEST(SubreportHotSpotTest, TheIdentifierAndTheCentreOnThePage)
{
    RDSection printed;
    printed.setSectionCode(RDSectionCode(RDAreaCode(RDAreaPairCode::GroupKind, 2, 1), 0));
    RDReportObject subreport(&printed);
    // The identifier uses this design position, while the centre comes from the formatted
    // rectangle below: the name says y 720 although the object sits at 300 in its formatted
    // section.
    subreport.setTopLeft(POINT{1440, 720});
    PFFormattedSection section(&printed, 0);
    section.x = 100;
    section.y = 5000;
    pagestest::ObjectProbe object(&subreport, &section, RECT{1440, 300, 2440, 700});
    PFHyperlinkInfo info;
    ASSERT_EQ(FillSubreportHotSpot(object, info), 0u);
    EXPECT_EQ(info.text.ToUtf8(), "SR_G_2_H_0_1440_720");
    // Half the width of 1000 is 500, so the centre is at 1940 in the section and at 2040 on the
    // page. Likewise y is 300 + 200 + 5000 = 5500.
    EXPECT_EQ(info.centreX, 1440 + 500 + 100);
    EXPECT_EQ(info.centreY, 300 + 200 + 5000);
    EXPECT_EQ(info.kind, 0u);

    pagestest::ObjectProbe alone(&subreport, nullptr, RECT{0, 0, 10, 10});
    // The info still holds the centre from the first call. A missing formatted section, or one
    // with no report section behind it, gives 14596, and the last check shows that the old centre
    // was replaced by NotSet.
    EXPECT_EQ(FillSubreportHotSpot(alone, info), 14596u);
    PFFormattedSection bare(nullptr, 0);
    pagestest::ObjectProbe unbound(&subreport, &bare, RECT{0, 0, 10, 10});
    EXPECT_EQ(FillSubreportHotSpot(unbound, info), 14596u);
    EXPECT_EQ(info.centreX, PFHyperlinkInfo::NotSet);
}

struct DecisionCase {
    const char* name;
    uint32_t kind;
    bool present;
    bool empty;
    bool uriIsFormula;
    const char16_t* dataContext;
    bool hasOptions;
    bool forbids;
    bool reportPartFlag;
    bool expected;
    const char16_t* entry; // null: no entry is written
};

class LinkDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(LinkDecisionTest, StoredInPageAsTheDiagnosticLogShows)
{
    const DecisionCase& c = GetParam();
    PFBookmarkTexts bookmark;
    bookmark.present = c.present;
    bookmark.empty = c.empty;
    bookmark.uriIsFormula = c.uriIsFormula;
    bookmark.uri = u"lxruid:///A1";
    bookmark.dataContext = c.dataContext;
    PFReportLinkSettings settings;
    settings.hasReportOptions = c.hasOptions;
    settings.forbidsLinkInfo = c.forbids;
    settings.reportPartFlag = c.reportPartFlag;
    // The marker text shows whether the function touched the entry at all: where no entry is
    // expected, the marker must survive.
    CString entry(u"untouched");
    EXPECT_EQ(DecideHyperlinkInfoStoredInEpf(c.kind, bookmark, settings, &entry), c.expected);
    EXPECT_EQ(entry.str(), std::u16string(c.entry ? c.entry : u"untouched"));
}

// With the report-part flag off, kind 8 is stored even with a data context and kind 11 is not.
// With it on, 11 and 12 are stored, 7 is not, and 8 is stored only if the URI is a formula or the
// context is empty. A report that forbids link information overrides this. An empty bookmark gives
// a shorter entry without URI or context. Row names become part of the test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Decisions, LinkDecisionTest,
    ::testing::Values(DecisionCase{"noBookmark", 8, false, true, false, u"", true, false, false, false, nullptr},
        DecisionCase{"emptyBookmark", 8, true, true, false, u"", true, false, true, false,
            u"<hyperLinkType:RDHyperlinkReportObject><Bookmark is EMPTY><bIsHyperlinkInfoStoredInEpf:0>"},
        DecisionCase{"noOptions", 8, true, false, false, u"", false, false, false, false, nullptr},
        DecisionCase{"forbidden", 11, true, false, false, u"", true, true, true, false,
            u"<hyperLinkType:RDHyperlinkReportObjectAbsolute><isFormula:0><sReportURI:lxruid:///A1>"
            u"<sDataContext:><bIsHyperlinkInfoStoredInEpf:0>"},
        DecisionCase{"plainReportObject", 8, true, false, false, u"/x", true, false, false, true, nullptr},
        DecisionCase{"plainOtherKind", 11, true, false, false, u"", true, false, false, false, nullptr},
        DecisionCase{"partsAbsolute", 11, true, false, false, u"/x", true, false, true, true,
            u"<hyperLinkType:RDHyperlinkReportObjectAbsolute><isFormula:0><sReportURI:lxruid:///A1>"
            u"<sDataContext:/x><bIsHyperlinkInfoStoredInEpf:1>"},
        DecisionCase{"partsRelative", 12, true, false, false, u"/x", true, false, true, true,
            u"<hyperLinkType:RDHyperlinkReportObjectRelative><isFormula:0><sReportURI:lxruid:///A1>"
            u"<sDataContext:/x><bIsHyperlinkInfoStoredInEpf:1>"},
        DecisionCase{"partsObjectWithContext", 8, true, false, false, u"/x", true, false, true, false,
            u"<hyperLinkType:RDHyperlinkReportObject><isFormula:0><sReportURI:lxruid:///A1>"
            u"<sDataContext:/x><bIsHyperlinkInfoStoredInEpf:0>"},
        DecisionCase{"partsObjectByFormula", 8, true, false, true, u"/x", true, false, true, true,
            u"<hyperLinkType:RDHyperlinkReportObject><isFormula:1><sReportURI:lxruid:///A1>"
            u"<sDataContext:/x><bIsHyperlinkInfoStoredInEpf:1>"},
        DecisionCase{"partsObjectNoContext", 8, true, false, false, u"", true, false, true, true,
            u"<hyperLinkType:RDHyperlinkReportObject><isFormula:0><sReportURI:lxruid:///A1>"
            u"<sDataContext:><bIsHyperlinkInfoStoredInEpf:1>"},
        DecisionCase{"partsDrilldown", 7, true, false, false, u"", true, false, true, false,
            u"<hyperLinkType:RDHyperlinkDrilldown><isFormula:0><sReportURI:lxruid:///A1>"
            u"<sDataContext:><bIsHyperlinkInfoStoredInEpf:0>"}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

TEST(ReportPartDrillDownTest, OnlyADrillDownWithABookmark)
{
    PFBookmarkTexts full;
    full.present = true;
    full.empty = false;
    // Only present is set: a fresh PFBookmarkTexts counts as empty, so even kind 7 must answer no.
    PFBookmarkTexts empty;
    empty.present = true;
    for (uint32_t kind = 0; kind <= 12; ++kind) {
        EXPECT_EQ(DecideReportPartDrillDownStoredInEpf(kind, full), kind == 7) << kind;
        EXPECT_FALSE(DecideReportPartDrillDownStoredInEpf(kind, empty)) << kind;
    }
}

struct RelativeLinkCase {
    const char* name;
    const char* link;
    uint32_t kind;
    const char* reportPath;
    const char* expected;
};

class RelativeLinkTest : public ::testing::TestWithParam<RelativeLinkCase> {};

TEST_P(RelativeLinkTest, ResolvedOnlyInsideTheReportFolder)
{
    const RelativeLinkCase& c = GetParam();
    EXPECT_EQ(ResolveHyperlinkText(CString::FromUtf8(c.link), c.kind, CString::FromUtf8(c.reportPath)).ToUtf8(),
        c.expected);
}

INSTANTIATE_TEST_SUITE_P(Links, RelativeLinkTest,
    ::testing::Values(RelativeLinkCase{"sameFolder", "./help.html", 2, "/srv/reports/sales.lxr",
                          "/srv/reports/help.html"},
        RelativeLinkCase{"subFolder", "./pages/../docs/a.html", 2, "/srv/reports/sales.lxr",
            "/srv/reports/docs/a.html"},
        RelativeLinkCase{"backslashes", ".\\docs\\a.html", 2, "/srv/reports/sales.lxr", "/srv/reports/docs/a.html"},
        RelativeLinkCase{"leavesTheFolder", "../secret/keys.html", 2, "/srv/reports/sales.lxr",
            "../secret/keys.html"},
        RelativeLinkCase{"leavesAfterFolding", "./docs/../../etc/passwd", 2, "/srv/reports/sales.lxr",
            "./docs/../../etc/passwd"},
        RelativeLinkCase{"onlyTheFolder", "./docs/..", 2, "/srv/reports/sales.lxr", "./docs/.."},
        RelativeLinkCase{"neverSaved", "./help.html", 2, "", "./help.html"},
        RelativeLinkCase{"relativeReportPath", "./help.html", 2, "reports/sales.lxr", "./help.html"},
        RelativeLinkCase{"notHtml", "./help.html", 0, "/srv/reports/sales.lxr", "./help.html"},
        RelativeLinkCase{"noDot", "help.html", 2, "/srv/reports/sales.lxr", "help.html"},
        RelativeLinkCase{"tooLong", "./aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                                    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                                    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.html",
            2, "/srv/reports/sales.lxr",
            "./aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.html"}),
    [](const ::testing::TestParamInfo<RelativeLinkCase>& info) { return std::string(info.param.name); });

TEST(ToolTipForPageTest, OnlyFormulaToolTipsThatAreNotTheName)
{
    struct Case {
        bool formula;
        const char16_t* value;
        const char16_t* formulaText;
        const char16_t* expected;
    };
    // A formula tool tip uses its value, or the formula text when the value is empty. Whichever is
    // used is dropped if it equals the object's name, Field1, as the last two rows show for each
    // source. A fixed tool tip gives nothing.
    const Case cases[] = {{false, u"plain", u"", u""}, {true, u"Total 5", u"{x}", u"Total 5"},
        {true, u"", u"{orders.total}", u"{orders.total}"}, {true, u"Field1", u"{x}", u""},
        {true, u"", u"Field1", u""}};
    for (const Case& c : cases)
        EXPECT_EQ(ToolTipTextForArchive(c.formula, c.value, c.formulaText, u"Field1").str(),
            std::u16string(c.expected));
}

// A page archive over a memory file it owns, and a reader of what it wrote.
class PageRecordTest : public ::testing::Test {
protected:
    // Flushes the writer so that bytes it still holds reach the file, then copies them into a
    // second file and rewinds that, because the write left it at its end. The reading archive gets
    // the copy, so it does not move the writer's file position.
    std::unique_ptr<CSRecordArchive> readBack()
    {
        EXPECT_EQ(writer->flush(), 0u);
        auto* copy = new CSMemFile(1 << 12);
        EXPECT_EQ(copy->write(file->data(), file->getLength()), 0u);
        EXPECT_EQ(copy->seekToBegin(), 0u);
        return std::make_unique<PFEncapsulatedPageArchive>(copy);
    }
    static CString readString(CSRecordArchive& archive)
    {
        const char16_t* text = nullptr;
        uint32_t length = 0;
        EXPECT_EQ(archive.readWideString(text, length), 0u);
        return text ? CString(text) : CString();
    }

    // The writer owns this file, so no test deletes it. It must stay declared before the writer:
    // members are initialised in declaration order, and the writer's initialiser takes this
    // pointer.
    CSMemFile* file = new CSMemFile(1 << 12);
    std::unique_ptr<CSRecordArchive> writer = std::make_unique<PFEncapsulatedPageArchive>(file);
};

TEST_F(PageRecordTest, TheCommonHeaderCutsAGeometryAboveTheSection)
{
    struct Case {
        RECT geometry;
        uint8_t flags;
        int32_t top;
        int32_t height;
    };
    // Only a top above the section is cut. {40, -30, 540, 170} is 200 high; its top becomes 0 and
    // its height 170, the part from 0 to the bottom. {0, -300, 10, -100} lies wholly above, and
    // its height becomes 0, not -100. The row with 0x08 has no geometry bit, so its zeros are not
    // compared.
    const Case cases[] = {{{40, -30, 540, 170}, 0x0C, 0, 170}, {{40, 0, 540, 200}, 0x04, 0, 200},
        {{40, 1, 540, 201}, 0x07, 1, 200}, {{0, -300, 10, 100}, 0x04, 0, 100}, {{0, -300, 10, -100}, 0x04, 0, 0}, {{5, 5, 6, 6}, 0x08, 0, 0}};
    // The headers go into one record, back to back, so the reader stays in step only if it takes
    // exactly the fields each header has.
    ASSERT_EQ(writer->beginRecord(9, PFEncapsulatedPageArchive::DefaultVersion, 2), 0u);
    for (const Case& c : cases)
        ASSERT_EQ(WriteCommonRecord(*writer, c.flags, 3, 200, 1, c.geometry), 0u);
    ASSERT_EQ(writer->endRecord(), 0u);
    auto reader = readBack();
    uint16_t version = 0x900;
    uint32_t length = 0;
    ASSERT_EQ(reader->findRecord(9, version, 0xFFFF, length), 0u);
    for (const Case& c : cases) {
        uint8_t flags = 0;
        uint32_t format = 0, border = 0, object = 0;
        ASSERT_EQ(reader->readByte(flags), 0u);
        ASSERT_EQ(reader->readPackedWord(format), 0u);
        ASSERT_EQ(reader->readPackedWord(border), 0u);
        ASSERT_EQ(reader->readPackedWord(object), 0u);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(format, 3u);
        EXPECT_EQ(border, 200u);
        EXPECT_EQ(object, 1u);
        if ((c.flags & PFCommonHeader::GeometryWritten) == 0)
            continue;
        int32_t x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(reader->readPackedLong(x), 0u);
        ASSERT_EQ(reader->readPackedLong(y), 0u);
        ASSERT_EQ(reader->readPackedLong(width), 0u);
        ASSERT_EQ(reader->readPackedLong(height), 0u);
        EXPECT_EQ(x, c.geometry.left);
        EXPECT_EQ(y, c.top);
        EXPECT_EQ(width, c.geometry.right - c.geometry.left);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(PageRecordTest, RepositoryLinksBecomeClusterLinksWhenTheMapKnowsThem)
{
    struct Case {
        const char16_t* uri;
        bool reportPartFlag;
        const char16_t* written;
    };
    // The scheme matches in upper or lower case. An identifier the map lacks, a report-part flag
    // that is off, or another scheme leaves the link as it was.
    const Case cases[] = {{u"lxruid:///R17", true, u"lxcuid:///C-900"}, {u"LXRUID:///R17", true, u"lxcuid:///C-900"},
        {u"lxruid:///R99", true, u"lxruid:///R99"}, {u"lxruid:///R17", false, u"lxruid:///R17"},
        {u"file:///R17", true, u"file:///R17"}};
    PFReportLinkSettings settings;
    settings.clusterOf = [](const CString& id, CString& cluster) {
        if (id.str() != u"R17")
            return false;
        cluster = u"C-900";
        return true;
    };
    for (const Case& c : cases) {
        PFBookmarkTexts bookmark;
        bookmark.uri = c.uri;
        bookmark.objectName = u"Chart3";
        bookmark.dataContext = u"/Region=West";
        settings.reportPartFlag = c.reportPartFlag;
        ASSERT_EQ(WriteReportPartRecord(*writer, bookmark, settings), 0u);
    }
    auto reader = readBack();
    for (const Case& c : cases) {
        uint16_t version = 0x900;
        uint32_t length = 0;
        ASSERT_EQ(reader->findRecord(107, version, 0xFFFF, length), 0u);
        EXPECT_EQ(version, 0x900);
        EXPECT_EQ(readString(*reader).str(), std::u16string(c.written));
        EXPECT_EQ(readString(*reader).str(), u"Chart3");
        EXPECT_EQ(readString(*reader).str(), u"/Region=West");
        ASSERT_EQ(reader->endRecordRead(), 0u);
    }
}

TEST_F(PageRecordTest, AReportPartRecordNeedsADefinition)
{
    PFReportLinkSettings settings;
    settings.hasDefinition = false;
    EXPECT_EQ(WriteReportPartRecord(*writer, PFBookmarkTexts{}, settings), 14593u);
    // Flushing first gives the length check its meaning: bytes still waiting in the writer would
    // reach the file and show.
    EXPECT_EQ(writer->flush(), 0u);
    EXPECT_EQ(file->getLength(), 0u);
}

TEST_F(PageRecordTest, APlaceholderHoldsItsPlaceAndName)
{
    ASSERT_EQ(WritePlaceholderRecord(*writer, RECT{120, 40000, 1320, 40720}, u"Subreport2"), 0u);
    auto reader = readBack();
    uint16_t version = 0x900;
    uint32_t length = 0;
    ASSERT_EQ(reader->findRecord(83, version, 0xFFFF, length), 0u);
    int32_t values[4] = {};
    for (int32_t& value : values)
        ASSERT_EQ(reader->readPackedLong(value), 0u);
    // The rectangle is stored as left, top, width and height, so right 1320 becomes 1320 - 120 =
    // 1200 and bottom 40720 becomes 720. The top of 40000 is more than a signed 16-bit value can
    // hold.
    EXPECT_EQ(values[0], 120);
    EXPECT_EQ(values[1], 40000);
    EXPECT_EQ(values[2], 1200);
    EXPECT_EQ(values[3], 720);
    EXPECT_EQ(readString(*reader).str(), u"Subreport2");
}

TEST(CommonHeaderFlagsTest, FlagsFollowTheObjectsState)
{
    RDReportObject reportObject;
    reportObject.setWidth(500);
    reportObject.setHeight(200);
    struct Case {
        uint16_t continued;
        uint16_t continues;
        RECT bounds;
        uint16_t visible;
        uint8_t expected;
    };
    // The object is 500 by 200, and bounds equal to that need no geometry, which leaves 0x08 for a
    // visible object. Being continued from the page before adds 0x01. Continuing on the next page
    // adds 0x02 and the shorter bounds 0x04, so 0x08 + 0x04 + 0x02 = 0x0E. The last row is hidden,
    // so 0x08 goes, and its rectangle, moved to x 10 with the same size, has the geometry bit.
    const Case cases[] = {{0, 0, {0, 0, 500, 200}, 1, 0x08}, {1, 0, {0, 0, 500, 200}, 1, 0x09},
        {0, 1, {0, 0, 500, 100}, 1, 0x0E}, {0, 0, {10, 0, 510, 200}, 0, 0x04}};
    for (const Case& c : cases) {
        pagestest::ObjectProbe object(&reportObject, nullptr, c.bounds);
        object.continuedFromPreviousPage = c.continued;
        object.continuesOnNextPage = c.continues;
        object.getObjectFormat()->setVisible(c.visible);
        EXPECT_EQ(CommonHeaderFlags(object, PFReportLinkSettings{}), c.expected);
    }
}

} // namespace
