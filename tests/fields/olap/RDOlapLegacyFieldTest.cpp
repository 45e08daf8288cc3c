// Older reports' OLAP dimension and generation objects, read from legacy
// archive images written here byte by byte: the fields they become, who
// owns them afterwards, and the status of a damaged image.
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/fields/olap/LegacyOlapImage.h"
#include "tests/report/ReportTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace reporttest;
using olaplegacy::LegacyOlapImage;
using olaplegacy::kNullTag;

namespace {

// With LUMORA_WRITE_OLAP_GRID_SEEDS naming a folder, the legacy input of
// the OLAP grid object's fuzz target: the first byte 8, then the image.
void writeLegacyFuzzSeed(const char* name, const Bytes& bytes)
{
    const char* folder = std::getenv("LUMORA_WRITE_OLAP_GRID_SEEDS");
    if (!folder)
        return;
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    out.put(8);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class OlapLegacyFieldTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(RDOLAPCubeManager::findOrAddFromTexts(*cubeManager(), u"OLE DB for OLAP", u"Sales", nullptr,
                      u"Sales", u"sales.xml", m_listedCube),
            Status::Ok);
    }

    RDOLAPCubeManager* cubeManager() { return m_report.definition->getOlapCubeManager(); }
    int32_t count(int32_t kind) const { return m_report.fields->getNFields(kind); }

    // Reads `bytes` in the report: the reader first enters the field
    // manager (entry 1), the listed cube (entry 2) and a cube outside the
    // list (entry 3), as an older report's earlier objects would; then
    // `read` runs.
    uint32_t readImage(const Bytes& bytes, const std::function<uint32_t(CSArchive&)>& read)
    {
        CSMemFile file;
        EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        archive.m_pDocument = m_report.document;
        uint32_t status = archive.mapObjectSafe(m_report.fields);
        status = status ? status : archive.mapObjectSafe(m_listedCube);
        status = status ? status : archive.mapObjectSafe(&m_strayCube);
        status = status ? status : read(archive);
        archive.Abort();
        return status;
    }

    // One generation object read as its group condition reads it.
    uint32_t readGeneration(const Bytes& bytes, RDOlapGenerationFieldDefinition*& generation)
    {
        generation = nullptr;
        return readImage(bytes, [&](CSArchive& archive) {
            CObject* read = nullptr;
            const uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDOlapGenerationFieldDefinition), read);
            generation = static_cast<RDOlapGenerationFieldDefinition*>(read);
            return status;
        });
    }

    static constexpr uint16_t kManager = 1;
    static constexpr uint16_t kListedCube = 2;
    static constexpr uint16_t kStrayCube = 3;

    RDOlapCubeInfo m_strayCube;
    TestReport m_report;
    RDOlapCubeInfo* m_listedCube = nullptr;
};

TEST_F(OlapLegacyFieldTest, AGenerationWithItsDimensionAndCubeBecomesListedFields)
{
    // The manager named by the base, or left out by the writer (the report
    // being read is then the fields').
    for (const uint16_t manager : {kManager, kNullTag}) {
        SCOPED_TRACE(manager);
        const int32_t cubesBefore = cubeManager()->getCubes().getSize();
        LegacyOlapImage image;
        image.newGeneration(3, manager).newDimension(u"Product", manager).newCube(u"sales.xml");
        const Bytes bytes = image.bytes();
        if (manager == kManager)
            writeLegacyFuzzSeed("legacy-generation", bytes);
        RDOlapGenerationFieldDefinition* generation = nullptr;
        ASSERT_EQ(readGeneration(bytes, generation), Status::Ok);
        ASSERT_NE(generation, nullptr);
        EXPECT_EQ(generation->getName(), CString(u"Product, Level 2"));
        EXPECT_EQ(generation->getGeneration(), 3);
        RDOlapDimensionFieldDefinition* dimension = generation->getDimension();
        ASSERT_NE(dimension, nullptr);
        EXPECT_EQ(dimension->getDimensionName(), CString(u"Product"));
        EXPECT_FALSE(dimension->hasUniqueName()) << "the legacy form has no unique name";
        EXPECT_EQ(dimension->getUseCount(), 1) << "the generation's use";
        EXPECT_TRUE(m_report.fields->listsField(generation));
        EXPECT_TRUE(m_report.fields->listsField(dimension));
        // The cube made by the read joined the report's list, which the
        // records name it by.
        RDOlapCubeInfo* cube = dimension->getCubeInfo();
        ASSERT_NE(cube, nullptr);
        ASSERT_EQ(cubeManager()->getCubes().getSize(), cubesBefore + 1);
        EXPECT_EQ(cubeManager()->getCubes().getInfo(cubesBefore), cube);
        EXPECT_EQ(cube->getUseCount(), 2) << "the list's and the dimension's";
        EXPECT_EQ(cube->getPlainConnectionString(), CString(u"sales.xml"));

        // The manager owns them: the last release deletes both.
        generation->addUse();
        generation->releaseUse();
        EXPECT_EQ(count(RDFieldDefinition::OlapGenerationKind), 0);
        EXPECT_EQ(count(RDFieldDefinition::OlapDimensionKind), 0);
        EXPECT_EQ(cube->getUseCount(), 1);
    }
}

TEST_F(OlapLegacyFieldTest, ReferencesBackShareTheCubeAndTheDimension)
{
    // Two generations of one dimension, whose cube the report read before.
    LegacyOlapImage image;
    image.newGeneration(1, kManager).newDimension(u"Time", kManager).reference(kListedCube);
    // Entries: 4 generation class, 5 generation, 6 dimension class, 7
    // dimension; the second generation's class is a reference too.
    image.word(0x8000 | 4).fieldBase(u"", kManager).word(0x500).word(2).reference(7);
    const Bytes bytes = image.bytes();
    std::vector<RDOlapGenerationFieldDefinition*> read;
    ASSERT_EQ(readImage(bytes,
                  [&](CSArchive& archive) {
                      for (int i = 0; i < 2; ++i) {
                          CObject* object = nullptr;
                          if (uint32_t status =
                                  archive.readObjectSafe(RUNTIME_CLASS(RDOlapGenerationFieldDefinition), object))
                              return status;
                          read.push_back(static_cast<RDOlapGenerationFieldDefinition*>(object));
                      }
                      return Status::Ok;
                  }),
        Status::Ok);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->getDimension(), read[1]->getDimension());
    EXPECT_EQ(read[1]->getName(), CString(u"Time, Level 1"));
    EXPECT_EQ(read[0]->getDimension()->getCubeInfo(), m_listedCube);
    EXPECT_EQ(read[0]->getDimension()->getUseCount(), 2);
    EXPECT_EQ(m_listedCube->getUseCount(), 2) << "the list's and the dimension's";
    EXPECT_EQ(cubeManager()->getCubes().getSize(), 1) << "a cube read before is not listed twice";
    EXPECT_EQ(count(RDFieldDefinition::OlapGenerationKind), 2);
    EXPECT_EQ(count(RDFieldDefinition::OlapDimensionKind), 1);
}

TEST_F(OlapLegacyFieldTest, DamagedImagesFailWithTheirStatusAndListNothing)
{
    // The field manager's own cube index names the listed cube only.
    auto generationOver = [](const std::function<void(LegacyOlapImage&)>& dimensionPart) {
        LegacyOlapImage image;
        image.newGeneration(1, kManager);
        dimensionPart(image);
        return image.bytes();
    };
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t status;
    };
    const uint32_t badIndex = Status::ArchiveExceptionBase + CArchiveException::badIndex;
    const uint32_t badClass = Status::ArchiveExceptionBase + CArchiveException::badClass;
    const Case cases[] = {
        {"a cube outside the report's list",
            generationOver([](LegacyOlapImage& i) { i.newDimension(u"Time", kManager).reference(kStrayCube); }),
            Status::NotSupported},
        {"no cube", generationOver([](LegacyOlapImage& i) { i.newDimension(u"Time", kManager).reference(kNullTag); }),
            Status::NotSupported},
        {"a cube reference past what was read",
            generationOver([](LegacyOlapImage& i) { i.newDimension(u"Time", kManager).reference(40); }), badIndex},
        {"a dimension of another version",
            generationOver([](LegacyOlapImage& i) { i.newDimension(u"Time", kManager, 0x501).newCube(u"s.xml"); }),
            Status::BadVersion},
        {"no dimension", generationOver([](LegacyOlapImage& i) { i.reference(kNullTag); }), Status::NotSupported},
        {"a cube where the dimension belongs", generationOver([](LegacyOlapImage& i) { i.reference(kListedCube); }),
            badClass},
        {"a dimension reference past what was read", generationOver([](LegacyOlapImage& i) { i.reference(9); }),
            badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDOlapGenerationFieldDefinition* generation = nullptr;
        EXPECT_EQ(readGeneration(c.bytes, generation), c.status);
        EXPECT_EQ(generation, nullptr);
        EXPECT_EQ(count(RDFieldDefinition::OlapGenerationKind), 0);
        EXPECT_EQ(count(RDFieldDefinition::OlapDimensionKind), 0);
        EXPECT_EQ(m_listedCube->getUseCount(), 1);
        ClearCurrentError();
    }

    // Every cut of a sound image fails and leaves nothing listed.
    LegacyOlapImage sound;
    sound.newGeneration(2, kManager).newDimension(u"Product", kManager).newCube(u"sales.xml");
    const Bytes whole = sound.bytes();
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        RDOlapGenerationFieldDefinition* generation = nullptr;
        EXPECT_NE(readGeneration(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)), generation),
            Status::Ok);
        EXPECT_EQ(count(RDFieldDefinition::OlapGenerationKind), 0);
        EXPECT_EQ(count(RDFieldDefinition::OlapDimensionKind), 0);
        EXPECT_EQ(cubeManager()->getCubes().getSize(), 1);
        ClearCurrentError();
    }
}

TEST_F(OlapLegacyFieldTest, AGenerationGivenUpRightAfterItsReadTakesItsDimensionAlong)
{
    // A reader that wants only a reference back gives up the generation the
    // read made; the dimension made inside it goes with its last use, and a
    // later reference back to that dimension is damage, not freed memory.
    LegacyOlapImage image;
    image.newGeneration(1, kManager).newDimension(u"Time", kManager).reference(kListedCube).reference(7);
    uint32_t later = Status::Ok;
    const uint32_t status = readImage(image.bytes(), [&](CSArchive& archive) {
        CObject* object = nullptr;
        const uint32_t first = archive.readObjectReferenceSafe(RUNTIME_CLASS(RDFieldDefinition), object);
        EXPECT_EQ(object, nullptr);
        later = archive.readObjectSafe(RUNTIME_CLASS(RDOlapDimensionFieldDefinition), object);
        EXPECT_EQ(object, nullptr);
        return first;
    });
    EXPECT_EQ(status, Status::ArchiveExceptionBase + CArchiveException::badIndex);
    EXPECT_EQ(later, Status::ArchiveExceptionBase + CArchiveException::badIndex);
    EXPECT_EQ(count(RDFieldDefinition::OlapGenerationKind), 0);
    EXPECT_EQ(count(RDFieldDefinition::OlapDimensionKind), 0);
    EXPECT_EQ(m_listedCube->getUseCount(), 1);
}

TEST_F(OlapLegacyFieldTest, TheLegacyFormsAreNeverWritten)
{
    RDOlapDimensionFieldDefinition dimension;
    RDOlapGenerationFieldDefinition generation;
    CSMemFile file;
    CSArchive archive(&file, CArchive::store, 4096);
    EXPECT_EQ(dimension.serialize(archive), Status::NotSupported);
    EXPECT_EQ(generation.serialize(archive), Status::NotSupported);
    archive.Abort();
}

} // namespace
