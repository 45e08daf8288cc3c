// A report definition reaches its field manager only through the makers the
// field definitions install: without them every way to a manager fails
// with a clear status instead of leaving the report without fields.
#include "foundation/printers/UnPrinter.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

class FieldManagerInstallationTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_installed = RDFieldManagerInterface::setMakers(nullptr);
        m_document = new RDReportDocument;
        m_definition = new RDReportDefinition(m_document);
        m_document->setReportDefinition(m_definition);
    }
    void TearDown() override
    {
        delete m_document;
        RDFieldManagerInterface::setMakers(m_installed);
        ReportTest::TearDown();
    }

    // The detail the current error gives for `code`, which must head it.
    static CString currentDetail(uint32_t code)
    {
        CString detail;
        EXPECT_EQ(GetErrorMessage(GetCurrentError(), detail), code);
        return detail;
    }

    const RDFieldManagerInterface::Makers* m_installed = nullptr;
    RDReportDocument* m_document = nullptr;
    RDReportDefinition* m_definition = nullptr;
};

TEST_F(FieldManagerInstallationTest, TheTestProgramHasTheFieldDefinitionsInstalled)
{
    ASSERT_NE(m_installed, nullptr);
}

TEST_F(FieldManagerInstallationTest, ANewReportWithoutInstalledFieldsFailsClearly)
{
    EXPECT_EQ(m_definition->initNew(nullptr, true, false), Status::NotImplemented);
    EXPECT_NE(currentDetail(Status::NotImplemented).Find(u"No field definitions are installed"), -1);
    EXPECT_EQ(m_definition->getFieldManager(), nullptr);
}

TEST_F(FieldManagerInstallationTest, ReadingAManagerWithoutInstalledFieldsFailsClearly)
{
    auto* file = new CSMemFile(64);
    auto archive = makeArchive(ArchiveKind::plain, file);
    RDFieldManagerInterface* manager = nullptr;
    EXPECT_EQ(RDFieldManagerInterface::createAndLoad(*archive, m_definition, manager), Status::NotImplemented);
    EXPECT_EQ(manager, nullptr);
    EXPECT_NE(currentDetail(Status::NotImplemented).Find(u"No field definitions are installed"), -1);
}

TEST_F(FieldManagerInstallationTest, TheInstalledMakersGiveAManagerOfTheDefinition)
{
    RDFieldManagerInterface::setMakers(m_installed);
    ASSERT_EQ(m_definition->initNew(nullptr, true, false), Status::Ok);
    RDFieldManagerInterface* manager = m_definition->getFieldManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getReportDefinition(), m_definition);
    EXPECT_TRUE(manager->isReportFieldManager());
    // A new report lists one special field of every kind and its five
    // selection formulas.
    EXPECT_EQ(manager->getNFields(RDFieldDefinitionInterface::SpecialVarKind), 21);
    EXPECT_NE(m_definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection), nullptr);
}

} // namespace
