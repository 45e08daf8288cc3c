// Older reports' OLAP group conditions, read from legacy archive images: the
// generation each names, made by the read with its dimension and cube or
// referred back to, belongs to the report's field manager, and the
// conditions hold it while they live.
#include "analysis/olap/conditions/RDOlapGridGroupCondition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/fields/olap/LegacyOlapImage.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <vector>

namespace {

using olaplegacy::LegacyOlapImage;
using olaplegacy::kNullTag;

// Entry 1 of every image is the report's field manager, which the reader
// enters first.
constexpr uint16_t kFieldManager = 1;

class OlapLegacyGroupConditionTest : public reporttest::ReportTest {
protected:
    int32_t count(int32_t kind) const { return m_report.fields->getNFields(kind); }

    // Reads group conditions until the image ends; the first failure ends
    // the read with its status.
    uint32_t readConditions(const std::vector<uint8_t>& bytes, size_t wanted,
        std::vector<std::unique_ptr<RDOlapGridGroupCondition>>& conditions)
    {
        CSMemFile file;
        EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        archive.m_pDocument = m_report.document;
        uint32_t status = archive.mapObjectSafe(m_report.fields);
        while (!status && conditions.size() < wanted) {
            CObject* read = nullptr;
            status = archive.readOwnedObjectSafe(RUNTIME_CLASS(RDOlapGridGroupCondition), read);
            if (read)
                conditions.emplace_back(static_cast<RDOlapGridGroupCondition*>(read));
        }
        archive.Abort();
        return status;
    }

    // A condition with no selection; its generation follows.
    static LegacyOlapImage& newCondition(LegacyOlapImage& image)
    {
        return image.newClass("RDOlapGridGroupCondition", 1).word(0x500).reference(kNullTag);
    }

    reporttest::TestReport m_report;
};

TEST_F(OlapLegacyGroupConditionTest, ConditionsHoldTheGenerationTheirReadMade)
{
    // Entries: 2 condition class, 3 condition, 4 generation class, 5
    // generation, 6 and 7 the dimension, 8 and 9 the cube; the second
    // condition's class and generation are references back.
    LegacyOlapImage image;
    newCondition(image).newGeneration(2, kFieldManager).newDimension(u"Product", kFieldManager).newCube(u"sales.xml");
    image.word(0x8000 | 2).word(0x500).reference(kNullTag).reference(5);
    std::vector<std::unique_ptr<RDOlapGridGroupCondition>> conditions;
    ASSERT_EQ(readConditions(image.bytes(), 2, conditions), Status::Ok);
    ASSERT_EQ(conditions.size(), 2u);
    RDOlapGenerationFieldDefinition* generation = conditions[0]->getGenerationField();
    ASSERT_NE(generation, nullptr);
    EXPECT_EQ(conditions[1]->getGenerationField(), generation);
    EXPECT_EQ(generation->getName(), CString(u"Product, Level 1"));
    EXPECT_EQ(conditions[0]->getField(), generation);
    RDOlapDimensionFieldDefinition* dimension = conditions[0]->getDimension();
    ASSERT_NE(dimension, nullptr);
    EXPECT_TRUE(m_report.fields->listsField(generation));
    EXPECT_TRUE(m_report.fields->listsField(dimension));
    RDOLAPCubeManager* cubes = m_report.definition->getOlapCubeManager();
    ASSERT_EQ(cubes->getCubes().getSize(), 1);
    EXPECT_EQ(dimension->getCubeInfo(), cubes->getCubes().getInfo(0));

    // The generation lives while a condition holds it, then takes its
    // dimension along.
    conditions[0].reset();
    EXPECT_EQ(count(RDFieldDefinition::OlapGenerationKind), 1);
    conditions[1].reset();
    EXPECT_EQ(count(RDFieldDefinition::OlapGenerationKind), 0);
    EXPECT_EQ(count(RDFieldDefinition::OlapDimensionKind), 0);
    EXPECT_EQ(cubes->getCubes().getInfo(0)->getUseCount(), 1) << "only the list's use is left";
}

TEST_F(OlapLegacyGroupConditionTest, AConditionWhoseGenerationFailsIsNotMade)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t status;
    };
    LegacyOlapImage strayCube;
    // The cube is a reference back to the field manager: another class.
    newCondition(strayCube).newGeneration(1, kFieldManager).newDimension(u"Time", kFieldManager).reference(kFieldManager);
    LegacyOlapImage noDimension;
    // The writer left the field manager out: the report read is the field's.
    newCondition(noDimension).newGeneration(1, kNullTag).reference(kNullTag);
    LegacyOlapImage cut;
    newCondition(cut).newGeneration(1, kFieldManager);
    const Case cases[] = {
        {"a cube of another class", strayCube.bytes(), Status::ArchiveExceptionBase + CArchiveException::badClass},
        {"no dimension", noDimension.bytes(), Status::NotSupported},
        {"an image that ends before the dimension", cut.bytes(),
            Status::ArchiveExceptionBase + CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<RDOlapGridGroupCondition>> conditions;
        EXPECT_EQ(readConditions(c.bytes, 1, conditions), c.status);
        EXPECT_TRUE(conditions.empty());
        EXPECT_EQ(count(RDFieldDefinition::OlapGenerationKind), 0);
        EXPECT_EQ(count(RDFieldDefinition::OlapDimensionKind), 0);
        ClearCurrentError();
    }
}

} // namespace
