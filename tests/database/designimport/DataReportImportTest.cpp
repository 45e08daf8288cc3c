// A data report design with its companion file, data environment and cache
// file imported into a new report on the sample database: margins, areas,
// groups and objects, and the log of every problem.
#include "database/designimport/DataReportImport.h"

#include "database/designimport/DataReportControlImport.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/RDTextObject.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "tests/database/SqliteReportFixture.h"
#include "tests/database/designimport/DesignFixtureTexts.h"
#include "tests/database/designimport/DesignFixtureWriter.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace designfixture;

namespace {

// Where the logo's block begins in the companion file. The design refers to it as :40, because the
// offsets in such references are hexadecimal.
constexpr uint32_t PictureOffset = 0x40;

// Sets up a complete group of files that imports without a problem: the design, its companion, the
// data environment, its cache file and the sample database, all in one folder. A test overwrites
// or removes what it is about and then imports.
class DataReportImportTest : public SqliteReportFixture {
protected:
    void SetUp() override
    {
        SqliteReportFixture::SetUp();
        // The maker in place is kept for TearDown. The database interface's maker must be
        // installed before the document is created, since data() casts the document's data
        // interface to DBDataInterface without a check.
        m_previousMaker = RDDataInterfaceBase::setMaker(nullptr);
        DBDataInterface::installMaker();
        m_document = std::make_unique<RDReportDocument>();
        m_document->setReportErrors(false);
        ASSERT_TRUE(m_document->OnNewDocument());
        m_definition = m_document->getReportDefinition();
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_folder.path() / "sample.sqlite");
        writeDesign("\"DataReport1.dsx\":0000", "\"DataReport1.dsx\":40");
        Bytes companion = dataSourceBlock("DataEnvironment1");
        // Fills up with zeros between the data source block and the picture. The data source block
        // has to be shorter than the offset, because resize would otherwise cut off its end.
        companion.resize(PictureOffset, 0);
        const Bytes picture = bitmapFile(40, 20);
        const Bytes block = pictureBlock(picture, static_cast<uint32_t>(picture.size()));
        companion.insert(companion.end(), block.begin(), block.end());
        writeFile(m_folder.path() / "DataReport1.dsx", companion);
        writeFile(m_folder.path() / "DataEnvironment1.dsr", environmentText());
        writeCache(u"Provider=SQLite;Data Source=sample.sqlite", u"orders");
        // Tests count the messages shown, so anything left from before must not be among them.
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        // The document goes first, while the maker it was created under is still installed and the
        // base fixture still stands.
        m_document.reset();
        RDDataInterfaceBase::setMaker(m_previousMaker);
        GetHeadlessMessageSink().clear();
        SqliteReportFixture::TearDown();
    }

    // Both arguments are file references in the design's own notation: a quoted file name, a colon
    // and a hexadecimal offset.
    void writeDesign(const std::string& bindings, const std::string& picture)
    {
        writeFile(m_folder.path() / "DataReport1.dsr", reportText(bindings, picture));
    }
    // The cache file holds a single connection and a single command on it, named as the data
    // environment names them, so that the command can be found again.
    void writeCache(const std::u16string& connection, const std::u16string& command)
    {
        writeFile(m_folder.path() / "DataEnvironment1.DCA",
            cacheFile("DataEnvironment1", {{u"Connection1", connection}}, {{u"Command1", command, u"Connection1"}}));
    }
    CString designPath() const { return CString::FromUtf8((m_folder.path() / "DataReport1.dsr").string()); }
    std::string logFile() const
    {
        const Bytes bytes = readFile(m_folder.path() / "DataReport1.log");
        return std::string(bytes.begin(), bytes.end());
    }
    // The argument true lets the import turn to the cache file for the table; with false it fails
    // although the file is there.
    uint32_t import(ImportLog& log) { return ImportDataReport(*m_document, nullptr, designPath(), true, log); }
    // True gives the header of the pair and false the footer. The detail area is asked for with
    // true.
    RDSection* first(RDAreaPair* pair, bool header) const { return pair->getArea(header)->getSection(0); }
    DBDataInterface& data() const { return *static_cast<DBDataInterface*>(m_definition->getDataInterface()); }

    RDDataInterfaceBase::Maker m_previousMaker = nullptr;
    TemporaryFolder m_folder;
    std::unique_ptr<RDReportDocument> m_document;
    RDReportDefinition* m_definition = nullptr;
};

TEST_F(DataReportImportTest, MakesTheReportsTableMarginsAreasGroupsAndObjects)
{
    ImportLog log(designPath());
    ASSERT_EQ(import(log), Status::Ok) << log.getText().ToUtf8();
    log.finish();
    EXPECT_EQ(log.getText(), u"DSR Import finished successfully.");
    EXPECT_EQ(logFile(), "DSR Import finished successfully.");
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty()) << "nothing to tell when nothing was logged";

    EXPECT_EQ(m_definition->getPageMargins(), (std::array<int32_t, 4>{1080, 540, 720, 360}));
    ASSERT_EQ(data().getNumberOfTables(), 1);
    EXPECT_EQ(data().getTableAlias(0), u"DataEnvironment1_Command1");
    EXPECT_EQ(data().getTables().getTable(0)->getName(), u"orders");

    // The grouping of Command1: one group on its grouping field, marked as
    // the group its footer belongs to.
    ASSERT_EQ(m_definition->getNGroups(), 1);
    RDGroupAreaPair* group = m_definition->getGroupAreaPair(0);
    const RDGroupOptions& options = group->getGroupOptions();
    ASSERT_NE(options.getConditionField(), nullptr);
    // A field's name in the report is the table alias, a dot and the column, and the alias is
    // itself the environment and the command joined by an underscore.
    EXPECT_EQ(options.getConditionField()->getFormulaName(), u"DataEnvironment1_Command1.customer_id");
    // A group made from a grouping's field sorts in direction 0, while one made for a whole
    // command gets direction 2 and keeps the original order.
    EXPECT_EQ(options.getSortDirection(), 0);
    EXPECT_EQ(options.getSpecifiedOthersName(), u"group");

    struct Area {
        RDSection* section;
        int32_t height;
        int32_t objects;
    };
    RDSection* reportHeader = first(m_definition->getReportAreaPair(), true);
    RDSection* pageHeader = first(m_definition->getPageAreaPair(), true);
    RDSection* groupHeader = first(group, true);
    RDSection* detail = first(m_definition->getDetailArea(), true);
    RDSection* groupFooter = first(group, false);
    RDSection* pageFooter = first(m_definition->getPageAreaPair(), false);
    RDSection* reportFooter = first(m_definition->getReportAreaPair(), false);
    // The detail's function is not imported, nor the section of code 6.
    for (const Area& area : {Area{reportHeader, 600, 1}, Area{pageHeader, 300, 1}, Area{groupHeader, 360, 1},
             Area{detail, 1200, 4}, Area{groupFooter, 420, 1}, Area{pageFooter, 300, 1},
             Area{reportFooter, 500, 1}}) {
        // The height is also printed when an object count is wrong, to tell which section it was.
        // The two page sections share 300 and cannot be told apart that way.
        EXPECT_EQ(area.section->getHeight(), area.height);
        EXPECT_EQ(area.section->getObjectCount(), area.objects) << area.height;
    }

    // The cast is the check of the object's kind: any other class gives null, and the assert ends
    // the test before the pointer is used. The objects below are checked in the same manner.
    auto* title = dynamic_cast<RDTextObject*>(reportHeader->getObject(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getBounds().left, 120);
    EXPECT_EQ(title->getBounds().right, 4120);
    EXPECT_EQ(title->getHorAlignment(), 3) << "right-aligned in its paragraphs";
    EXPECT_EQ(title->getObjectFormat()->getHorizontalAlignment(), 3) << "and in its object format";
    ASSERT_NE(title->getFont(), nullptr);
    // The size is in twentieths of a point: 8.5 is cut to 8, and 8 times 20 is 160.
    EXPECT_EQ(title->getFont()->getSize(), 160) << "8.5 points as whole points";
    // This is 0xF0F0F0, a light grey whose three parts are equal, so the check does not depend on
    // the order of red and blue.
    EXPECT_EQ(title->getAdornmentType()->getBackgroundColour(), 15790320u);

    auto* rule = dynamic_cast<RDLineObject*>(pageHeader->getObject(0));
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->isHorizontal());

    auto* customer = dynamic_cast<RDFieldObject*>(groupHeader->getObject(0));
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->getField()->getFormulaName(), u"DataEnvironment1_Command1.customer_id");

    auto* orderId = dynamic_cast<RDFieldObject*>(detail->getObject(0));
    ASSERT_NE(orderId, nullptr);
    EXPECT_EQ(orderId->getField()->getFormulaName(), u"DataEnvironment1_Command1.order_id");
    EXPECT_EQ(orderId->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Left), 1u);
    auto* orderDate = dynamic_cast<RDFieldObject*>(detail->getObject(1));
    ASSERT_NE(orderDate, nullptr);
    // Alignment 2 is centred, and it has the same number in the design and in the report.
    EXPECT_EQ(orderDate->getObjectFormat()->getHorizontalAlignment(), 2);
    auto* frame = dynamic_cast<RDBoxObject*>(detail->getObject(2));
    ASSERT_NE(frame, nullptr);
    for (const auto side : {RDAdornmentTypeInterface::Left, RDAdornmentTypeInterface::Right,
             RDAdornmentTypeInterface::Top, RDAdornmentTypeInterface::Bottom})
        EXPECT_EQ(frame->getAdornmentType()->getLineStyle(side), 3u) << "dashed on every side";
    // The fill style is asked of the concrete class, so the border has to be cast from the
    // interface first.
    const auto* frameBorder = dynamic_cast<const RDAdornmentType*>(frame->getAdornmentType());
    ASSERT_NE(frameBorder, nullptr);
    EXPECT_EQ(frameBorder->getFillStyle(), RDAdornmentTypeInstance::NoFill) << "BackStyle 0: no background";
    auto* logo = dynamic_cast<RDOleObject*>(detail->getObject(3));
    ASSERT_NE(logo, nullptr) << "the picture became an OLE object";
    // The object takes the place and width of the control, 1000, and not the size of the 40 by 20
    // bitmap.
    EXPECT_EQ(logo->getBounds().left, 7000);
    EXPECT_EQ(logo->getBounds().right, 8000);

    auto* sum = dynamic_cast<RDFieldObject*>(groupFooter->getObject(0));
    ASSERT_NE(sum, nullptr);
    // A function control becomes a formula: the function's name around the full field name in
    // braces. The field object then shows that formula.
    EXPECT_EQ(sum->getField()->getFormulaText(), u"Sum({DataEnvironment1_Command1.freight})");
    auto* count = dynamic_cast<RDFieldObject*>(reportFooter->getObject(0));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getField()->getFormulaText(), u"Count({DataEnvironment1_Command1.order_id})");
    // A hidden control is still made and counted in its section; only its visibility carries over.
    EXPECT_FALSE(pageFooter->getObject(0)->getObjectFormat()->isObjectVisible());
    EXPECT_TRUE(title->getObjectFormat()->isObjectVisible());
}

TEST_F(DataReportImportTest, APictureTwiceAsWideAsItsControlIsCroppedBy475OnEachSide)
{
    // 2001 pixels at 1440 dots per inch: 2001 twips, 2000 once the extent
    // has gone through HIMETRIC.
    Bytes companion = dataSourceBlock("DataEnvironment1");
    companion.resize(PictureOffset, 0);
    // 56693 pixels per metre is 1440 dots per inch, so that a pixel is a twip. On the way through
    // HIMETRIC, 2001 * 2540 / 1440 is cut to 3529, and 3529 * 1440 / 2540 is cut to 2000.
    const Bytes picture = bitmapFile(2001, 2, 56693);
    const Bytes block = pictureBlock(picture, static_cast<uint32_t>(picture.size()));
    companion.insert(companion.end(), block.begin(), block.end());
    writeFile(m_folder.path() / "DataReport1.dsx", companion);
    ImportLog log(designPath());
    ASSERT_EQ(import(log), Status::Ok);
    log.finish();
    EXPECT_EQ(log.getText(), u"DSR Import finished successfully.");
    auto* logo = dynamic_cast<RDOleObject*>(first(m_definition->getDetailArea(), true)->getObject(3));
    ASSERT_NE(logo, nullptr);
    // The picture is 1000 wider than its control. Half of that, 500, falls on each side, and 95
    // hundredths of it, 475, is cropped.
    EXPECT_EQ(logo->getCropScale().leftCropping, 475);
    EXPECT_EQ(logo->getCropScale().rightCropping, 475);
    // Cropping leaves the object as wide as the control was in the design.
    EXPECT_EQ(logo->getBounds().right - logo->getBounds().left, 1000);
}

TEST_F(DataReportImportTest, AMissingPictureGivesARedPlaceholderBox)
{
    // The reference now points to 4000 hexadecimal, which is 16384, where the companion file has
    // no picture block.
    writeDesign("\"DataReport1.dsx\":0000", "\"DataReport1.dsx\":4000");
    ImportLog log(designPath());
    // A picture that cannot be converted is logged but does not end the import, so the status
    // stays Ok and the rest of the layout is made.
    ASSERT_EQ(import(log), Status::Ok);
    log.finish();
    EXPECT_EQ(log.getText(), u"Included graphic 'Logo' in section 'Detail' couldn't be converted.\n");
    EXPECT_EQ(logFile(), "Included graphic 'Logo' in section 'Detail' couldn't be converted.\n");
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text,
        u"DSR Import found problems. Check log file for details.\n(" + log.getPath().str() + u")");
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"Lumora Reports");
    RDSection* detail = first(m_definition->getDetailArea(), true);
    auto* box = dynamic_cast<RDBoxObject*>(detail->getObject(3));
    ASSERT_NE(box, nullptr);
    const RDAdornmentTypeInterface* border = box->getAdornmentType();
    // In a colour value red is the lowest byte, so 0x0000FF is pure red.
    EXPECT_EQ(border->getBackgroundColour(), 0x0000FFu);
    EXPECT_EQ(border->getBorderLineColour(), 0u);
    EXPECT_EQ(border->getLineStyle(RDAdornmentTypeInterface::Top), 1u);
    const auto* real = dynamic_cast<const RDAdornmentType*>(border);
    ASSERT_NE(real, nullptr);
    // The background colour shows only with a solid fill; with NoFill the box would be an empty
    // frame.
    EXPECT_EQ(real->getFillStyle(), RDAdornmentTypeInstance::SolidFill);
    // The box stands where the picture would have been, so the rest of the section keeps its look.
    EXPECT_EQ(box->getBounds().left, 7000);
}

TEST_F(DataReportImportTest, APictureNamedOutsideTheDesignsFolderIsNotOpened)
{
    // A readable bitmap really lies one folder up, so the first reference is turned down for its
    // path and not because the file is absent.
    writeFile(m_folder.path().parent_path() / "secret", bitmapFile(2, 2));
    // Three ways of naming a file elsewhere: through the parent folder, by an absolute path, and
    // with a drive letter. The whole import is repeated for each of them.
    for (const char* picture : {"\"../secret\":0", "\"/etc/passwd\":0", "\"C:\\secret.dsx\":0"}) {
        // A new document for each reference keeps the objects of one import out of the next. The
        // old definition goes with its document, so m_definition has to be fetched again before it
        // is used.
        m_document = std::make_unique<RDReportDocument>();
        m_document->setReportErrors(false);
        ASSERT_TRUE(m_document->OnNewDocument());
        m_definition = m_document->getReportDefinition();
        writeDesign("\"DataReport1.dsx\":0000", picture);
        ImportLog log(designPath());
        ASSERT_EQ(import(log), Status::Ok) << picture;
        log.finish();
        EXPECT_NE(log.getText().Find(u"is not opened: files are taken only from the design's own folder"), -1)
            << picture;
        // Two lines are logged for one picture: the refusal of the file name, and then the picture
        // that could not be converted. The import goes on with the placeholder box.
        EXPECT_NE(log.getText().Find(u"Included graphic 'Logo'"), -1) << picture;
        EXPECT_NE(dynamic_cast<RDBoxObject*>(first(m_definition->getDetailArea(), true)->getObject(3)), nullptr);
    }
    // The file lies outside m_folder, so it is removed separately.
    std::filesystem::remove(m_folder.path().parent_path() / "secret");
}

TEST_F(DataReportImportTest, ATableWithoutADriverLeavesTheLayoutWithoutTheTable)
{
    // The source names a server and a catalogue but neither a SQLite file nor an ODBC data source,
    // so there is nothing to connect to.
    writeCache(u"Provider=SQLOLEDB.1;Data Source=server;Initial Catalog=shop", u"orders");
    ImportLog log(designPath());
    ASSERT_EQ(import(log), Status::Ok);
    log.finish();
    EXPECT_EQ(data().getNumberOfTables(), 0);
    const std::string text = log.getText().ToUtf8();
    // The position must be 0: the connection is logged before any object that fails because of it.
    EXPECT_EQ(text.find("The connection of DataEnvironment1_Command1 names no SQLite database file or ODBC data "
                        "source (the provider SQLOLEDB.1); its tables are imported without a connection.\n"),
        0u)
        << text;
    // With no table the field name leads nowhere, so the bound text box and the function are
    // reported one by one. The two blanks after the quoted name belong to the logged text.
    EXPECT_NE(text.find("Invalid field DataEnvironment1_Command1.order_id in TextBox 'OrderId'  in section 'Detail'.\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("Function 'SumFreight'  is invalid in section 'GroupFooter'.\n"), std::string::npos) << text;
    EXPECT_EQ(first(m_definition->getReportAreaPair(), true)->getObjectCount(), 1) << "the labels are still made";
}

// A design bound to Command1 itself, its sections given as text.
std::string plainDesign(const std::string& sections, int count)
{
    // The binding still points to offset 0 of the companion file from SetUp, so the data
    // environment is found as before. The count must be the number of sections passed in, since
    // NumSections is written from it and not from the text.
    return "VERSION 5.00\nBegin {78E93846-85FD-11D0-8487-00A0C90DC8A9} DataReport1\n"
           "   Bindings = \"DataReport1.dsx\":0000\n   DataMember = \"Command1\"\n   NumSections = "
        + std::to_string(count) + "\n" + sections + "End\n";
}

std::string section(int index, int code, const char* name, const std::string& controls, int count)
{
    // Sections are numbered from 0, and the code on the line before the block says what the
    // section is. The tests here use 3 for a group header, 4 for the detail, 5 for a group footer
    // and 8 for the report footer.
    const std::string number = std::to_string(index);
    return "   SectionCode" + number + " = " + std::to_string(code) + "\n   BeginProperty Section" + number
        + "\n      Name = \"" + name + "\"\n      Object.Height = 100\n      NumControls = " + std::to_string(count)
        + "\n" + controls + "   EndProperty\n";
}

std::string control(int index, int type, const std::string& values)
{
    // The type on the line before the block decides what is made: 3 a label, 4 a text box, 5 a
    // line, 6 a box and 13 a function. The values are whole lines, each with its own line end.
    const std::string number = std::to_string(index);
    return "      ItemType" + number + " = " + std::to_string(type) + "\n      BeginProperty Item" + number + "\n"
        + values + "      EndProperty\n";
}

TEST_F(DataReportImportTest, ControlsKeepTheirLinesVisibilityAndBindings)
{
    // The first control is a line much higher than wide, the second a square line without a border
    // style, the third a box without one. The first text box lacks a DataField, the next names a
    // command the environment does not have, and the last control is of a type that stands for
    // nothing.
    const std::string detail = control(0, 5, "Object.Width = 10\nObject.Height = 1440\n")
        + control(1, 5, "Object.Width = 100\nObject.Height = 100\nObject.BorderStyle = 0\n")
        + control(2, 6, "Object.Width = 500\nObject.Height = 500\nObject.BorderStyle = 0\nBackStyle = 1\n")
        + control(3, 4, "Name = \"Unbound\"\nDataMember = \"Command1\"\n")
        + control(4, 4, "Name = \"Elsewhere\"\nDataMember = \"NoCommand\"\nDataField = \"x\"\n")
        + control(5, 2, "Name = \"NoKind\"\n");
    // One function lacks a field. The other has a field, but its FunctionType 9 belongs to no
    // known function.
    const std::string footer = control(0, 13, "Name = \"NoField\"\nDataMember = \"Command1\"\n")
        + control(1, 13, "Name = \"NoTemplate\"\nDataMember = \"Command1\"\nDataField = \"freight\"\nFunctionType = 9\n");
    writeFile(m_folder.path() / "DataReport1.dsr",
        plainDesign(section(0, 4, "Detail", detail, 6) + section(1, 8, "Footer", footer, 2), 2));
    ImportLog log(designPath());
    ASSERT_EQ(import(log), Status::Ok);
    log.finish();
    // Three problems are listed although five controls went wrong in some way: the text box of an
    // unknown command and the control of no kind are dropped without a line.
    EXPECT_EQ(log.getText(), u"Unbound TextBox 'Unbound' in section 'Detail'.\n"
                             u"Function 'NoField' has unbound field in section 'Footer'.\n"
                             u"Function 'NoTemplate'  is invalid in section 'Footer'.\n");
    RDSection* detailSection = first(m_definition->getDetailArea(), true);
    ASSERT_EQ(detailSection->getObjectCount(), 3) << "the text boxes and the control of no kind make nothing";
    auto* tall = dynamic_cast<RDLineObject*>(detailSection->getObject(0));
    auto* square = dynamic_cast<RDLineObject*>(detailSection->getObject(1));
    auto* box = dynamic_cast<RDBoxObject*>(detailSection->getObject(2));
    ASSERT_TRUE(tall && square && box);
    // A line control is a rectangle in the design, and its longer side gives the direction: 10
    // wide and 1440 high makes a vertical line. Equal sides count as vertical too.
    EXPECT_FALSE(tall->isHorizontal());
    EXPECT_FALSE(square->isHorizontal()) << "as wide as high: vertical";
    EXPECT_TRUE(tall->getObjectFormat()->isObjectVisible());
    EXPECT_FALSE(square->getObjectFormat()->isObjectVisible()) << "no lines: made with single lines and hidden";
    // Border style 0 on its own converts to line style 0. The object instead carries style 1 and
    // is made invisible, and the box below is treated alike.
    EXPECT_EQ(square->getLineStyle(), 1);
    EXPECT_FALSE(box->getObjectFormat()->isObjectVisible());
    EXPECT_EQ(box->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Bottom), 1u);
    RDSection* footerSection = first(m_definition->getReportAreaPair(), false);
    // Both functions were logged, yet both have an object here, unlike the unbound text box in the
    // detail, which makes none.
    EXPECT_EQ(footerSection->getObjectCount(), 2) << "a function that does not compile is still shown";
}

TEST_F(DataReportImportTest, NestedGroupHeadersPairWithTheirFooters)
{
    // Level 0 is Command1 itself, level 1 Command2: each header makes one
    // group on its command's first field, in original order.
    const std::string sections = section(0, 3, "Outer", control(0, 3, "Name = \"OuterLabel\"\n"), 1)
        + section(1, 3, "Inner", control(0, 3, "Name = \"InnerLabel\"\n"), 1)
        + section(2, 4, "Detail", "", 0)
        + section(3, 5, "InnerFooter", control(0, 3, "Name = \"A\"\n") + control(1, 3, "Name = \"B\"\n"), 2)
        + section(4, 5, "OuterFooter", control(0, 3, "Name = \"C\"\n"), 1)
        + section(5, 5, "StrayFooter", control(0, 3, "Name = \"D\"\n"), 1);
    writeFile(m_folder.path() / "DataReport1.dsr", plainDesign(sections, 6));
    std::string environment = environmentText();
    // Command1 without its grouping, so that it takes one level.
    environment.replace(environment.find("Grouping        =   -1"), 5, "Xrouping");
    writeFile(m_folder.path() / "DataEnvironment1.dsr", environment);
    ImportLog log(designPath());
    ASSERT_EQ(import(log), Status::Ok);
    log.finish();
    EXPECT_EQ(log.getText(), u"DSR Import finished successfully.");
    ASSERT_EQ(m_definition->getNGroups(), 2);
    RDGroupAreaPair* outer = m_definition->getGroupAreaPair(0);
    RDGroupAreaPair* inner = m_definition->getGroupAreaPair(1);
    for (RDGroupAreaPair* pair : {outer, inner}) {
        EXPECT_EQ(pair->getGroupOptions().getSortDirection(), 2);
        EXPECT_EQ(pair->getGroupOptions().getSpecifiedOthersName(), u"group");
    }
    // The condition is the first field listed for the command, order_id, and not customer_id,
    // which belongs to the grouping that was switched off.
    ASSERT_NE(outer->getGroupOptions().getConditionField(), nullptr);
    EXPECT_EQ(outer->getGroupOptions().getConditionField()->getFormulaName(), u"DataEnvironment1_Command1.order_id");
    EXPECT_EQ(inner->getGroupOptions().getConditionField(), nullptr) << "Command2 names no fields, so its group has none";
    EXPECT_EQ(first(outer, true)->getObjectCount(), 1);
    EXPECT_EQ(first(inner, true)->getObjectCount(), 1);
    EXPECT_EQ(first(inner, false)->getObjectCount(), 2) << "the inner footer comes first";
    // The stray footer's label is not added to the outer footer, and nothing about it is logged
    // either, as the success text above shows.
    EXPECT_EQ(first(outer, false)->getObjectCount(), 1) << "a footer left without a header is skipped";
    // A group without a field is kept, and the report saves with it.
    EXPECT_TRUE(m_document->OnSaveDocument(CString::FromUtf8((m_folder.path() / "nested.rpt").string())));
    EXPECT_TRUE(std::filesystem::exists(m_folder.path() / "nested.rpt"));
}

TEST_F(DataReportImportTest, AGroupingOfMoreFieldsThanGroupsAllowedMakesNoMoreThanTheLimit)
{
    std::string environment = environmentText();
    // The count has to come before the blocks, because a block numbered above the count read so
    // far is dropped.
    std::string grouping = "      NumGroups       =   300\n";
    for (int field = 1; field <= 300; ++field)
        grouping += "      BeginProperty Grouping" + std::to_string(field) + "\n         Name = \"customer_id\"\n"
            "      EndProperty\n";
    // The cut runs from the first NumGroups up to the first NumFields, so the old grouping block
    // between them goes too. Both searches find the first recordset, which is Command1.
    const size_t start = environment.find("      NumGroups");
    const size_t end = environment.find("      NumFields");
    environment.replace(start, end - start, grouping);
    writeFile(m_folder.path() / "DataEnvironment1.dsr", environment);
    ImportLog log(designPath());
    ASSERT_EQ(import(log), Status::Ok);
    log.finish();
    // The limit is 255 groups, so the last has the index 254 and the other 45 fields make none.
    EXPECT_EQ(m_definition->getNGroups(), 255);
    // Within a grouping of several fields only the last group is marked "group"; those before it
    // are marked "field". Group 254 comes from field 255 of 300 and is thus not the last.
    EXPECT_EQ(m_definition->getGroupAreaPair(254)->getGroupOptions().getSpecifiedOthersName(), u"field")
        << "the group the header would have ended with is not reached";
}

TEST_F(DataReportImportTest, WithoutTheCacheFileNoTableCanBeHad)
{
    ImportLog log(designPath());
    // The cache file is in the folder, but the argument false keeps the import from using it, and
    // there is no other source for the table here.
    EXPECT_EQ(ImportDataReport(*m_document, nullptr, designPath(), false, log), Status::BadVersion);
    ClearCurrentError();
    log.finish();
    EXPECT_EQ(log.getText(), u"Could not access the database from the Data Environment. Check your Data Environment.\n");
    EXPECT_EQ(data().getNumberOfTables(), 0);
}

struct FailureCase {
    // Also becomes the name of the test, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // What the case changes in the files.
    void (*damage)(const std::filesystem::path& folder);
    uint32_t status;
    // The whole text of the log. An @ stands for the design's folder with its closing slash, which
    // is known only when the test runs.
    const char* logged;
};

// Takes over the complete files from the fixture, so that each case damages one thing in a set
// that would otherwise import.
class DataReportImportFailures : public DataReportImportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DataReportImportFailures, AreLoggedAndEndTheImport)
{
    // The damage is done after SetUp has written the files and before the log and the import see
    // them.
    GetParam().damage(m_folder.path());
    ImportLog log(designPath());
    EXPECT_EQ(import(log), GetParam().status);
    ClearCurrentError();
    log.finish();
    std::string expected = GetParam().logged;
    const std::string folder = m_folder.path().string() + "/";
    // The search goes on behind the folder just put in, so an @ within the folder's own name is
    // not replaced again and the loop comes to an end.
    for (size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@', at + folder.size()))
        expected.replace(at, 1, folder);
    EXPECT_EQ(log.getText().ToUtf8(), expected);
    // One message is shown for an import however many lines were logged; some of the cases log
    // two.
    EXPECT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    // The log is written beside every design that is there, and only then.
    EXPECT_EQ(std::filesystem::exists(m_folder.path() / "DataReport1.log"),
        std::filesystem::exists(m_folder.path() / "DataReport1.dsr"));
    if (std::filesystem::exists(m_folder.path() / "DataReport1.dsr")) {
        EXPECT_EQ(logFile(), expected);
    }
}

// The cases run along the chain of files: the design leads to its companion, that to the data
// environment, that to the cache file, and that to the command and its table. Each breaks one link
// and expects the message of that link, which also shows that the import got that far.
INSTANTIATE_TEST_SUITE_P(Files, DataReportImportFailures,
    ::testing::Values(
        FailureCase{"NoDesign", [](const std::filesystem::path& folder) { std::filesystem::remove(folder / "DataReport1.dsr"); },
            14598, "Could not open @DataReport1.dsr\n"},
        FailureCase{"WrongClass",
            [](const std::filesystem::path& folder) {
                // The text is a well-formed design, but of a data environment, so it is the class
                // that is refused and not the reading.
                writeFile(folder / "DataReport1.dsr", environmentText());
            },
            14598, "@DataReport1.dsr isn't a Data Report file.\n"},
        FailureCase{"NoBindings",
            [](const std::filesystem::path& folder) {
                // The whole line is erased together with its line end, so the property is absent
                // and not just empty.
                std::string text = reportText("", "x");
                text.erase(text.find("   Bindings"), text.find('\n', text.find("   Bindings")) - text.find("   Bindings") + 1);
                writeFile(folder / "DataReport1.dsr", text);
            },
            14598, "@DataReport1.dsr doesn't have a valid Data Environment.\n"},
        FailureCase{"BindingsOutside",
            [](const std::filesystem::path& folder) {
                // The second message gives the name as the design has it, without the folder,
                // since the name was refused before a path was made from it.
                writeFile(folder / "DataReport1.dsr", reportText("\"../DataReport1.dsx\":0000", "x"));
            },
            14598,
            "The file name ../DataReport1.dsx in @DataReport1.dsr is not opened: files are taken only from the "
            "design's own folder.\nMissing DataReport DSX File ../DataReport1.dsx.\n"},
        FailureCase{"ShortCompanion",
            [](const std::filesystem::path& folder) { writeFile(folder / "DataReport1.dsx", Bytes(4, 0)); },
            14598, "Missing DataReport DSX File @DataReport1.dsx.\n"},
        FailureCase{"NoEnvironment",
            [](const std::filesystem::path& folder) { std::filesystem::remove(folder / "DataEnvironment1.dsr"); },
            14598, "Missing DataEnvironment DSR File @DataEnvironment1.dsr.\n"},
        FailureCase{"NoCache",
            [](const std::filesystem::path& folder) { std::filesystem::remove(folder / "DataEnvironment1.DCA"); },
            14531, "Missing DataEnvironment DCA File @DataEnvironment1.DCA.\n"},
        FailureCase{"NoCommand",
            [](const std::filesystem::path& folder) {
                // The cache file is readable and its connection works, but it holds Command9 while
                // the design asks for Command1.
                writeFile(folder / "DataEnvironment1.DCA",
                    cacheFile("DataEnvironment1", {{u"Connection1", u"Provider=SQLite;Data Source=sample.sqlite"}},
                        {{u"Command9", u"orders", u"Connection1"}}));
            },
            14598, "Could not access the database from the Data Environment. Check your Data Environment.\n"},
        FailureCase{"NoSuchTable",
            [](const std::filesystem::path& folder) {
                // The command is found and the database opens, but the table does not exist. This
                // ends in the same message as a missing command.
                writeFile(folder / "DataEnvironment1.DCA",
                    cacheFile("DataEnvironment1", {{u"Connection1", u"Provider=SQLite;Data Source=sample.sqlite"}},
                        {{u"Command1", u"no_such_table", u"Connection1"}}));
            },
            14598, "Could not access the database from the Data Environment. Check your Data Environment.\n"},
        FailureCase{"CommandNameRefused",
            [](const std::filesystem::path& folder) {
                // The closing brace makes the name not a plain one. The name is refused first with
                // its own message, and the general one about the database follows because no table
                // was made.
                writeFile(folder / "DataEnvironment1.DCA",
                    cacheFile("DataEnvironment1", {{u"Connection1", u"Provider=SQLite;Data Source=sample.sqlite"}},
                        {{u"Command1", u"orders}", u"Connection1"}}));
            },
            14598,
            "The name orders} of the command DataEnvironment1_Command1 is not a plain table or catalogue name; the "
            "table is not made.\nCould not access the database from the Data Environment. Check your Data "
            "Environment.\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(DataReportControls, ConvertFontsCropsAndStylesAsTheDesignsWereLaidOut)
{
    // Points are cut to whole ones and multiplied by 20. So 0.5 gives 0, and negative sizes give 0
    // as well. The largest size is 1638 points, because 1638 * 20 is 32760 and still fits a signed
    // 16-bit number, while 1639 * 20 would not.
    EXPECT_EQ(DesignFontHeight(8.5), 160);
    EXPECT_EQ(DesignFontHeight(10), 200);
    EXPECT_EQ(DesignFontHeight(0.5), 0);
    EXPECT_EQ(DesignFontHeight(-3), 0);
    EXPECT_EQ(DesignFontHeight(1e300), 1638 * 20);
    // Each direction is reckoned by itself as 95 hundredths of half the excess. A width of 2000
    // over 1000 gives 475, and equal heights give 0.
    const SIZE crop = DesignPictureCrop(SIZE{2000, 1000}, 1000, 1000);
    EXPECT_EQ(crop.cx, 475);
    EXPECT_EQ(crop.cy, 0);
    // Half of 500 less 1000 is -250, and 95 hundredths of that is -237.5. In the other direction
    // the excess is 201, which gives 95.475 and so 95.
    EXPECT_EQ(DesignPictureCrop(SIZE{500, 301}, 1000, 100).cx, -237) << "a smaller picture, truncated toward 0";
    EXPECT_EQ(DesignPictureCrop(SIZE{500, 301}, 1000, 100).cy, 95);
    // 2540 hundredths of a millimetre are one inch, and so are 1440 twips.
    EXPECT_EQ(DesignTwipsFromHiMetric(2540), 1440);
    struct Style {
        int32_t design;
        int32_t report;
    };
    // The report has fewer styles than the design, so 2 and 4 both become 3, and 3 and 5 both
    // become 4. Values outside 0 to 5, here 6 and -1, become a single line.
    for (const Style& style : {Style{0, 0}, Style{1, 1}, Style{2, 3}, Style{3, 4}, Style{4, 3}, Style{5, 4},
             Style{6, 1}, Style{-1, 1}})
        EXPECT_EQ(DesignLineStyle(style.design), style.report) << style.design;
    // Left, right and centred are 0, 1 and 2 in the design but 1, 3 and 2 in the report; an
    // unknown value such as 7 is taken as left.
    for (const Style& alignment : {Style{0, 1}, Style{1, 3}, Style{2, 2}, Style{7, 1}})
        EXPECT_EQ(DesignAlignment(alignment.design), alignment.report) << alignment.design;
}

} // namespace
