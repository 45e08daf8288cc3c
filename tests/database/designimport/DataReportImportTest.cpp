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
#include "objects/formats/RDAdornmentType.h"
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

constexpr uint32_t PictureOffset = 0x40;

class DataReportImportTest : public SqliteReportFixture {
protected:
    void SetUp() override
    {
        SqliteReportFixture::SetUp();
        m_previousMaker = RDDataInterfaceBase::setMaker(nullptr);
        DBDataInterface::installMaker();
        m_document = std::make_unique<RDReportDocument>();
        m_document->setReportErrors(false);
        ASSERT_TRUE(m_document->OnNewDocument());
        m_definition = m_document->getReportDefinition();
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_folder.path() / "sample.sqlite");
        writeDesign("\"DataReport1.dsx\":0000", "\"DataReport1.dsx\":40");
        Bytes companion = dataSourceBlock("DataEnvironment1");
        companion.resize(PictureOffset, 0);
        const Bytes picture = bitmapFile(40, 20);
        const Bytes block = pictureBlock(picture, static_cast<uint32_t>(picture.size()));
        companion.insert(companion.end(), block.begin(), block.end());
        writeFile(m_folder.path() / "DataReport1.dsx", companion);
        writeFile(m_folder.path() / "DataEnvironment1.dsr", environmentText());
        writeCache(u"Provider=SQLite;Data Source=sample.sqlite", u"orders");
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        m_document.reset();
        RDDataInterfaceBase::setMaker(m_previousMaker);
        GetHeadlessMessageSink().clear();
        SqliteReportFixture::TearDown();
    }

    void writeDesign(const std::string& bindings, const std::string& picture)
    {
        writeFile(m_folder.path() / "DataReport1.dsr", reportText(bindings, picture));
    }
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
    uint32_t import(ImportLog& log) { return ImportDataReport(*m_document, nullptr, designPath(), true, log); }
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
    EXPECT_EQ(options.getConditionField()->getFormulaName(), u"DataEnvironment1_Command1.customer_id");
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
        EXPECT_EQ(area.section->getHeight(), area.height);
        EXPECT_EQ(area.section->getObjectCount(), area.objects) << area.height;
    }

    auto* title = dynamic_cast<RDTextObject*>(reportHeader->getObject(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getBounds().left, 120);
    EXPECT_EQ(title->getBounds().right, 4120);
    EXPECT_EQ(title->getHorAlignment(), 3) << "right-aligned in its paragraphs";
    EXPECT_EQ(title->getObjectFormat()->getHorizontalAlignment(), 3) << "and in its object format";
    ASSERT_NE(title->getFont(), nullptr);
    EXPECT_EQ(title->getFont()->getSize(), 160) << "8.5 points as whole points";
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
    EXPECT_EQ(orderDate->getObjectFormat()->getHorizontalAlignment(), 2);
    auto* frame = dynamic_cast<RDBoxObject*>(detail->getObject(2));
    ASSERT_NE(frame, nullptr);
    for (const auto side : {RDAdornmentTypeInterface::Left, RDAdornmentTypeInterface::Right,
             RDAdornmentTypeInterface::Top, RDAdornmentTypeInterface::Bottom})
        EXPECT_EQ(frame->getAdornmentType()->getLineStyle(side), 3u) << "dashed on every side";
    const auto* frameBorder = dynamic_cast<const RDAdornmentType*>(frame->getAdornmentType());
    ASSERT_NE(frameBorder, nullptr);
    EXPECT_EQ(frameBorder->getFillStyle(), RDAdornmentTypeInstance::NoFill) << "BackStyle 0: no background";
    auto* logo = dynamic_cast<RDOleObject*>(detail->getObject(3));
    ASSERT_NE(logo, nullptr) << "the picture became an OLE object";
    EXPECT_EQ(logo->getBounds().left, 7000);
    EXPECT_EQ(logo->getBounds().right, 8000);

    auto* sum = dynamic_cast<RDFieldObject*>(groupFooter->getObject(0));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->getField()->getFormulaText(), u"Sum({DataEnvironment1_Command1.freight})");
    auto* count = dynamic_cast<RDFieldObject*>(reportFooter->getObject(0));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getField()->getFormulaText(), u"Count({DataEnvironment1_Command1.order_id})");
    EXPECT_FALSE(pageFooter->getObject(0)->getObjectFormat()->isObjectVisible());
    EXPECT_TRUE(title->getObjectFormat()->isObjectVisible());
}

TEST_F(DataReportImportTest, AMissingPictureGivesARedPlaceholderBox)
{
    writeDesign("\"DataReport1.dsx\":0000", "\"DataReport1.dsx\":4000");
    ImportLog log(designPath());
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
    EXPECT_EQ(border->getBackgroundColour(), 0x0000FFu);
    EXPECT_EQ(border->getBorderLineColour(), 0u);
    EXPECT_EQ(border->getLineStyle(RDAdornmentTypeInterface::Top), 1u);
    const auto* real = dynamic_cast<const RDAdornmentType*>(border);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->getFillStyle(), RDAdornmentTypeInstance::SolidFill);
    EXPECT_EQ(box->getBounds().left, 7000);
}

TEST_F(DataReportImportTest, APictureNamedOutsideTheDesignsFolderIsNotOpened)
{
    writeFile(m_folder.path().parent_path() / "secret", bitmapFile(2, 2));
    for (const char* picture : {"\"../secret\":0", "\"/etc/passwd\":0", "\"C:\\secret.dsx\":0"}) {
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
        EXPECT_NE(log.getText().Find(u"Included graphic 'Logo'"), -1) << picture;
        EXPECT_NE(dynamic_cast<RDBoxObject*>(first(m_definition->getDetailArea(), true)->getObject(3)), nullptr);
    }
    std::filesystem::remove(m_folder.path().parent_path() / "secret");
}

TEST_F(DataReportImportTest, ATableWithoutADriverLeavesTheLayoutWithoutTheTable)
{
    writeCache(u"Provider=SQLOLEDB.1;Data Source=server;Initial Catalog=shop", u"orders");
    ImportLog log(designPath());
    ASSERT_EQ(import(log), Status::Ok);
    log.finish();
    EXPECT_EQ(data().getNumberOfTables(), 0);
    const std::string text = log.getText().ToUtf8();
    EXPECT_EQ(text.find("The connection of DataEnvironment1_Command1 names no SQLite database file or ODBC data "
                        "source (the provider SQLOLEDB.1); its tables are imported without a connection.\n"),
        0u)
        << text;
    EXPECT_NE(text.find("Invalid field DataEnvironment1_Command1.order_id in TextBox 'OrderId'  in section 'Detail'.\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("Function 'SumFreight'  is invalid in section 'GroupFooter'.\n"), std::string::npos) << text;
    EXPECT_EQ(first(m_definition->getReportAreaPair(), true)->getObjectCount(), 1) << "the labels are still made";
}

struct FailureCase {
    const char* name;
    // What the case changes in the files.
    void (*damage)(const std::filesystem::path& folder);
    uint32_t status;
    const char* logged;
};

class DataReportImportFailures : public DataReportImportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DataReportImportFailures, AreLoggedAndEndTheImport)
{
    GetParam().damage(m_folder.path());
    ImportLog log(designPath());
    EXPECT_EQ(import(log), GetParam().status);
    ClearCurrentError();
    log.finish();
    std::string expected = GetParam().logged;
    const std::string folder = m_folder.path().string() + "/";
    for (size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@', at + folder.size()))
        expected.replace(at, 1, folder);
    EXPECT_EQ(log.getText().ToUtf8(), expected);
    EXPECT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    // The log is written beside every design that is there, and only then.
    EXPECT_EQ(std::filesystem::exists(m_folder.path() / "DataReport1.log"),
        std::filesystem::exists(m_folder.path() / "DataReport1.dsr"));
    if (std::filesystem::exists(m_folder.path() / "DataReport1.dsr")) {
        EXPECT_EQ(logFile(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DataReportImportFailures,
    ::testing::Values(
        FailureCase{"NoDesign", [](const std::filesystem::path& folder) { std::filesystem::remove(folder / "DataReport1.dsr"); },
            14598, "Could not open @DataReport1.dsr\n"},
        FailureCase{"WrongClass",
            [](const std::filesystem::path& folder) {
                writeFile(folder / "DataReport1.dsr", environmentText());
            },
            14598, "@DataReport1.dsr isn't a Data Report file.\n"},
        FailureCase{"NoBindings",
            [](const std::filesystem::path& folder) {
                std::string text = reportText("", "x");
                text.erase(text.find("   Bindings"), text.find('\n', text.find("   Bindings")) - text.find("   Bindings") + 1);
                writeFile(folder / "DataReport1.dsr", text);
            },
            14598, "@DataReport1.dsr doesn't have a valid Data Environment.\n"},
        FailureCase{"BindingsOutside",
            [](const std::filesystem::path& folder) {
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
                writeFile(folder / "DataEnvironment1.DCA",
                    cacheFile("DataEnvironment1", {{u"Connection1", u"Provider=SQLite;Data Source=sample.sqlite"}},
                        {{u"Command9", u"orders", u"Connection1"}}));
            },
            14598, "Could not access the database from the Data Environment. Check your Data Environment.\n"},
        FailureCase{"NoSuchTable",
            [](const std::filesystem::path& folder) {
                writeFile(folder / "DataEnvironment1.DCA",
                    cacheFile("DataEnvironment1", {{u"Connection1", u"Provider=SQLite;Data Source=sample.sqlite"}},
                        {{u"Command1", u"no_such_table", u"Connection1"}}));
            },
            14598, "Could not access the database from the Data Environment. Check your Data Environment.\n"},
        FailureCase{"CommandNameRefused",
            [](const std::filesystem::path& folder) {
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
    EXPECT_EQ(DesignFontHeight(8.5), 160);
    EXPECT_EQ(DesignFontHeight(10), 200);
    EXPECT_EQ(DesignFontHeight(0.5), 0);
    EXPECT_EQ(DesignFontHeight(-3), 0);
    EXPECT_EQ(DesignFontHeight(1e300), 1638 * 20);
    const SIZE crop = DesignPictureCrop(SIZE{2000, 1000}, 1000, 1000);
    EXPECT_EQ(crop.cx, 475);
    EXPECT_EQ(crop.cy, 0);
    EXPECT_EQ(DesignPictureCrop(SIZE{500, 301}, 1000, 100).cx, -237) << "a smaller picture, truncated toward 0";
    EXPECT_EQ(DesignPictureCrop(SIZE{500, 301}, 1000, 100).cy, 95);
    EXPECT_EQ(DesignTwipsFromHiMetric(2540), 1440);
    struct Style {
        int32_t design;
        int32_t report;
    };
    for (const Style& style : {Style{0, 0}, Style{1, 1}, Style{2, 3}, Style{3, 4}, Style{4, 3}, Style{5, 4},
             Style{6, 1}, Style{-1, 1}})
        EXPECT_EQ(DesignLineStyle(style.design), style.report) << style.design;
    for (const Style& alignment : {Style{0, 1}, Style{1, 3}, Style{2, 2}, Style{7, 1}})
        EXPECT_EQ(DesignAlignment(alignment.design), alignment.report) << alignment.design;
}

} // namespace
