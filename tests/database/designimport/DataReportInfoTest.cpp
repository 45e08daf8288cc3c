// A data report design read from its text: the report, its sections in
// order and their controls with fonts, formats and references.
#include "database/designimport/DataReportInfo.h"

#include "database/designimport/DSRParser.h"
#include "tests/database/designimport/DesignFixtureTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a text through the whole reading path: its characters become the parser's bytes unchanged,
// and ReadDataReport fills a fresh info from that parser. The text may start straight with
// properties, as the short cases below do, without the VERSION and Begin lines.
DataReportInfo reportFrom(const std::string& text)
{
    DSRParser parser;
    parser.openBytes(std::vector<uint8_t>(text.begin(), text.end()));
    DataReportInfo info;
    ReadDataReport(info, parser);
    return info;
}

TEST(DataReportFile, ReadsTheReportItsSectionsAndControls)
{
    // The references arrive as a quoted file name, a colon and an offset. The offset is
    // hexadecimal, so the picture's 40 must come back as 0x40, which is 64.
    const DataReportInfo info
        = reportFrom(designfixture::reportText("\"DataReport1.dsx\":0000", "\"DataReport1.dsx\":40"));
    EXPECT_EQ(info.classGuid, DataReportDesignerClass);
    EXPECT_EQ(info.name, u"DataReport1");
    EXPECT_TRUE(info.Bindings.isPresent());
    EXPECT_EQ(info.Bindings.getFileName(), u"\"DataReport1.dsx\"");
    EXPECT_EQ(info.Bindings.getOffset(), 0u);
    EXPECT_EQ(info.Caption, u"Orders by customer");
    EXPECT_EQ(info.DataMember, u"Command1_Grouping");
    EXPECT_EQ(info.ReportWidth, 9000);
    EXPECT_EQ(info.GridX, 20);
    EXPECT_EQ(info.GridY, 10) << "the default stays";
    // The text has no ClientLeft line, so 1560 is a default too.
    EXPECT_EQ(info.ClientLeft, 1560);
    // The four margins differ from one another and stand in the text in another order, so a
    // swapped pair shows up here.
    EXPECT_EQ((std::vector<int32_t>{info.LeftMargin, info.RightMargin, info.TopMargin, info.BottomMargin}),
        (std::vector<int32_t>{1080, 540, 720, 360}));
    EXPECT_DOUBLE_EQ(info.font.Size, 9.75);
    ASSERT_EQ(info.sections.size(), 8u);
    std::vector<int32_t> codes;
    for (const DataReportSection& section : info.sections)
        codes.push_back(section.code);
    // Sections stay in the order of their numbers and are not sorted by code: Section4 has code 6
    // and Section5 has code 5.
    EXPECT_EQ(codes, (std::vector<int32_t>{1, 2, 3, 4, 6, 5, 7, 8}));

    const DataReportControl& title = info.sections[0].controls.at(0);
    EXPECT_EQ(title.type, DataReportControl::LabelKind);
    EXPECT_EQ(title.Caption, u"Orders by customer");
    EXPECT_EQ(title.Alignment, 1);
    EXPECT_EQ(title.ForeColor, 8388608);
    EXPECT_DOUBLE_EQ(title.font.Size, 8.5);
    EXPECT_EQ(title.font.Weight, 700);
    EXPECT_TRUE(title.font.Italic);
    EXPECT_EQ(title.font.classGuid.Data1, 0x0BE35203u);

    const DataReportControl& rule = info.sections[1].controls.at(0);
    EXPECT_EQ(rule.type, DataReportControl::LineKind);
    EXPECT_EQ(rule.BorderStyle, 1) << "a line has its line without a BorderStyle line";
    EXPECT_EQ(rule.BorderColor, 255);

    const std::vector<DataReportControl>& detail = info.sections[3].controls;
    ASSERT_EQ(detail.size(), 5u);
    EXPECT_EQ(detail[0].DataField, u"order_id");
    EXPECT_EQ(detail[0].BorderStyle, 1);
    EXPECT_EQ(detail[1].format.Format, u"dd/MM/yyyy");
    EXPECT_EQ(detail[1].format.LCID, 2057);
    // Without a Font block the default font.
    EXPECT_EQ(detail[1].font.Name, u"Arial");
    // A control does not take over the report's font, whose size is 9.75.
    EXPECT_DOUBLE_EQ(detail[1].font.Size, 8.5);
    EXPECT_EQ(detail[1].font.Weight, 400);
    EXPECT_EQ(detail[2].type, DataReportControl::ShapeKind);
    EXPECT_EQ(detail[2].BorderStyle, 2);
    EXPECT_EQ(detail[3].type, DataReportControl::ImageKind);
    EXPECT_TRUE(detail[3].Picture.isPresent());
    EXPECT_EQ(detail[3].Picture.getOffset(), 0x40u);
    // The image has no PictureAlignment line; 8 is the default.
    EXPECT_EQ(detail[3].PictureAlignment, 8);
    EXPECT_EQ(detail[4].type, DataReportControl::FunctionKind);
    EXPECT_EQ(detail[0].BackColor, -1) << "the default back colour";
    EXPECT_FALSE(info.sections[6].controls.at(0).Visible);
    EXPECT_EQ(info.sections[7].controls.at(0).FunctionType, 4);
}

TEST(DataReportFile, ABorderStyleLineOverridesTheLinesOfALine)
{
    // Item1 has no block at all, yet its border style is 1: the default comes with the type, 5 for
    // a line and 6 for a shape, and does not depend on a block being read. Item0 shows that a
    // written 0 wins over it.
    const DataReportInfo info = reportFrom("NumSections = 1\n"
                                           "BeginProperty Section0\n"
                                           " NumControls = 2\n"
                                           " ItemType0 = 5\n"
                                           " ItemType1 = 6\n"
                                           " BeginProperty Item0\n"
                                           "  Object.BorderStyle = 0\n"
                                           " EndProperty\n"
                                           "EndProperty\n");
    ASSERT_EQ(info.sections.size(), 1u);
    ASSERT_EQ(info.sections[0].controls.size(), 2u);
    EXPECT_EQ(info.sections[0].controls[0].BorderStyle, 0);
    EXPECT_EQ(info.sections[0].controls[1].BorderStyle, 1);
}

TEST(DataReportFile, ABlankLineEndsTheSectionAndTheReportLevelReadsOn)
{
    // The blank line closes Section0 early, so Caption and the second Name are met at the report
    // level and the section stays First. The EndProperty left over there must not stop the
    // reading.
    const DataReportInfo info = reportFrom("NumSections = 1\n"
                                           "BeginProperty Section0\n"
                                           " Name = \"First\"\n"
                                           "\n"
                                           " Caption = \"Read by the report\"\n"
                                           " Name = \"Not the section's\"\n"
                                           "EndProperty\n");
    ASSERT_EQ(info.sections.size(), 1u);
    EXPECT_EQ(info.sections[0].Name, u"First");
    EXPECT_EQ(info.Caption, u"Read by the report");
}

TEST(DataReportFile, AnUnknownBlockEndsItsEnclosingBlock)
{
    // Mystery does not open a level of its own. Its Name lands in Section0, its EndProperty closes
    // Section0, and Object.Height is then met at the report level. The second EndProperty is left
    // over, and reading has to go on to Caption.
    const DataReportInfo info = reportFrom("NumSections = 1\n"
                                           "BeginProperty Section0\n"
                                           " BeginProperty Mystery {00000000-0000-0000-0000-000000000000}\n"
                                           "  Name = \"From the unknown block\"\n"
                                           " EndProperty\n"
                                           " Object.Height = 999\n"
                                           "EndProperty\n"
                                           "Caption = \"After\"\n");
    ASSERT_EQ(info.sections.size(), 1u);
    EXPECT_EQ(info.sections[0].Name, u"From the unknown block");
    EXPECT_EQ(info.sections[0].Height, 0) << "read at the report level, where it means nothing";
    EXPECT_EQ(info.Caption, u"After");
}

TEST(DataReportFile, DropsEntriesOutsideTheirCounts)
{
    // Entries count only within a number already read. SectionCode0 comes before NumSections and
    // is dropped; of the codes after it only index 1 lies in the range 0 to 1. Section5 lies
    // outside as well, and Section0 has no NumControls, so neither its ItemType3 nor its Item0
    // finds a place.
    const DataReportInfo info = reportFrom("SectionCode0 = 4\n"
                                           "NumSections = 2\n"
                                           "SectionCode1 = 8\n"
                                           "SectionCode2 = 3\n"
                                           "SectionCode-1 = 3\n"
                                           "BeginProperty Section5\n"
                                           " NumControls = 1\n"
                                           "EndProperty\n"
                                           "BeginProperty Section0\n"
                                           " ItemType3 = 4\n"
                                           " BeginProperty Item0\n"
                                           "  Name = \"None here\"\n"
                                           " EndProperty\n"
                                           "EndProperty\n"
                                           "NumSections = 5000\n");
    // The later count of 5000 is refused and must leave the two sections as they are, with the
    // code 8 already read.
    ASSERT_EQ(info.sections.size(), 2u);
    EXPECT_EQ(info.sections[0].code, 0);
    EXPECT_EQ(info.sections[1].code, 8);
    EXPECT_TRUE(info.sections[0].controls.empty());
}

TEST(DataReportFile, RefusesCountsPastWhatOneFileMayMake)
{
    // Sections and controls draw on one total of 20000. The text asks for 4000 sections and 10 x
    // 4000 controls, 44000 in all; after the sections 16000 are left, which four sections use up,
    // so the fifth request no longer fits.
    std::string text = "NumSections = 4000\n";
    for (int section = 0; section < 10; ++section)
        text += "BeginProperty Section" + std::to_string(section) + "\n NumControls = 4000\nEndProperty\n";
    const DataReportInfo info = reportFrom(text);
    ASSERT_EQ(info.sections.size(), 4000u);
    size_t controls = 0;
    for (const DataReportSection& section : info.sections)
        controls += section.controls.size();
    EXPECT_LE(controls + info.sections.size(), 20000u);
    EXPECT_EQ(controls, 16000u) << "four sections' controls fit in what is left";
}

} // namespace
