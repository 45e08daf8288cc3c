/*
 * Creates OLAP dimension, generation and grid summary fields through a report's field manager and
 * checks how they are found again, named, released, stored and loaded. The fixture keeps a writing
 * and a reading report, each bound to its own cube list; storeManager turns the first report's
 * fields into bytes and loadManager rebuilds them as a new manager. A dimension is stored with the
 * position of its cube and a generation with the position of its dimension, so a load resolves
 * both against the reading side's lists and fails when a position is past the end. Fields live by
 * use and hold counts, so a raw field pointer is good until its last count is released.
 */
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapCubeInfoIndex.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "fields/olap/RDOlapGridSummaryFieldDefinition.h"
#include "report/document/ReportStatus.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <optional>
#include <vector>

using namespace reporttest;

namespace {

// The report's cubes as a plain list.
class CubeList : public RDOlapCubeInfoIndex {
public:
    int32_t getCubeInfoCount() const override { return static_cast<int32_t>(cubes.size()); }
    RDOlapCubeInfo* getCubeInfoAt(int32_t index) const override
    {
        // An index below zero or past the end gives null instead of reading outside the vector.
        // With one cube, index 0 gives it and index 1 gives null; the load tests depend on this
        // for positions that have no cube.
        return index >= 0 && index < getCubeInfoCount() ? cubes[static_cast<size_t>(index)].get() : nullptr;
    }
    // Appends a cube and returns a borrowed pointer; the list stays the owner. Equal texts are not
    // merged, so adding the same connection twice gives two separate objects, which the key test
    // needs.
    RDOlapCubeInfo* add(const OLECHAR* connection, const OLECHAR* qualifier = nullptr)
    {
        auto cube = std::make_unique<RDOlapCubeInfo>();
        EXPECT_TRUE(cube->init(nullptr, nullptr, {u"OLE DB for OLAP", u"Sales", nullptr, nullptr, qualifier, nullptr, nullptr}));
        // A cube information holds its connection string in the protected form.
        EXPECT_EQ(cube->setPlainConnectionString(connection), Status::Ok);
        // Each cube has its own allocation, so pointers handed out earlier stay valid when the
        // vector grows. Storing the cubes by value would break m_sales at a later add.
        cubes.push_back(std::move(cube));
        return cubes.back().get();
    }
    std::vector<std::unique_ptr<RDOlapCubeInfo>> cubes;
};

class OlapFieldTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_sales = m_cubes.add(u"sales.xml");
        // From here m_report turns a cube into its position in m_cubes; m_sales is at position 0.
        m_report.fields->setOlapCubeIndex(&m_cubes);
        m_reading.fields->setOlapCubeIndex(&m_readCubes);
        // The reading list needs a cube at position 0 as well, because that is the position
        // m_report's fields store for m_sales.
        m_readCubes.add(u"sales.xml");
    }

    // Gives the field for this name in m_sales, made on the first call and found on later ones.
    // The manager owns it. On failure the expectation is recorded and the test goes on, so the
    // result can be null.
    RDOlapDimensionFieldDefinition* dimension(const CString& name, const CString* unique)
    {
        RDOlapDimensionFieldDefinition* field = nullptr;
        EXPECT_EQ(m_report.fields->findOrCreateDimensionField(m_sales, name, unique, field), Status::Ok);
        return field;
    }

    // Works like dimension(), with the dimension and the generation number together naming the
    // field; numbers start at 1.
    RDOlapGenerationFieldDefinition* generation(RDOlapDimensionFieldDefinition* of, int16_t number)
    {
        RDOlapGenerationFieldDefinition* field = nullptr;
        EXPECT_EQ(m_report.fields->findOrCreateGenerationField(of, number, field), Status::Ok);
        return field;
    }

    Bytes storeManager()
    {
        return writeRecords(ArchiveKind::reportFile, &m_report,
            [&](CSRecordArchive& archive) { return m_report.fields->store(archive); });
    }

    // Returns the new manager to the caller as its owner, or null when the load fails, with the
    // reason in `status`. A null `cubes` makes the load use the reading report's own cube manager.
    std::unique_ptr<RDFieldManager> loadManager(const Bytes& bytes, const RDOlapCubeInfoIndex* cubes, uint32_t& status)
    {
        auto reader = readerOf(ArchiveKind::reportFile, &m_reading, bytes);
        RDFieldManager* manager = nullptr;
        status = RDFieldManager::createAndLoad(*reader, m_reading.definition, manager, cubes);
        return std::unique_ptr<RDFieldManager>(manager);
    }

    // The cubes outlive the reports' fields that use them.
    CubeList m_cubes;
    CubeList m_readCubes;
    CubeList m_emptyCubes;
    // Members are destroyed in reverse order of declaration, so the reports must stay below the
    // cube lists. Moved above them, their fields would give back uses on cubes already freed.
    TestReport m_report;
    TestReport m_reading;
    RDOlapCubeInfo* m_sales = nullptr;
};

TEST_F(OlapFieldTest, FindOrCreateKeysOnTheUniqueNameWithCase)
{
    const CString unique(u"[Product]");
    RDOlapDimensionFieldDefinition* product = dimension(u"Product", &unique);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->getName(), CString(u"Product"));
    EXPECT_EQ(product->getFieldKind(), RDFieldDefinition::OlapDimensionKind);
    // The new dimension takes one use of its cube, which it gives back when it is deleted.
    EXPECT_EQ(m_sales->getUseCount(), 1);

    EXPECT_EQ(dimension(u"Other name", &unique), product) << "found by the unique name, not the name";
    const CString lower(u"[product]");
    RDOlapDimensionFieldDefinition* second = dimension(u"Product", &lower);
    EXPECT_NE(second, product) << "the unique name compares with case";
    EXPECT_EQ(dimension(u"Time", nullptr), dimension(u"Time", nullptr)) << "no unique name: the name is the key";
    // The three are Product under [Product], Product under [product], and Time. The lookups with
    // "Other name" and the second Time added none.
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::OlapDimensionKind), 3);

    // An equal cube information of another object finds the same field.
    RDOlapCubeInfo* copy = m_cubes.add(u"sales.xml");
    RDOlapDimensionFieldDefinition* again = nullptr;
    ASSERT_EQ(m_report.fields->findOrCreateDimensionField(copy, u"Product", &unique, again), Status::Ok);
    EXPECT_EQ(again, product);
}

TEST_F(OlapFieldTest, GenerationNamesAndQualifiedNames)
{
    RDOlapDimensionFieldDefinition* product = dimension(u"Product", nullptr);
    struct Case {
        int16_t generation;
        const char16_t* name;
    };
    // The level in the name is the generation less one: generation 3 reads "Level 2" and
    // generation 12 reads "Level 11".
    for (const Case& c : {Case{1, u"Product, Level 0"}, Case{3, u"Product, Level 2"}, Case{12, u"Product, Level 11"}}) {
        RDOlapGenerationFieldDefinition* level = generation(product, c.generation);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getName(), CString(c.name));
        EXPECT_EQ(level->getFormulaForm(), CString(u"{") + CString(c.name) + CString(u"}"));
        EXPECT_EQ(generation(product, c.generation), level);
    }
    // The qualifier is a property of the cube, so a dimension gets the "Cube." prefix through its
    // cube and a generation gets it through its dimension. Product's cube has none, so its
    // qualified name is the bare name.
    RDOlapCubeInfo* qualified = m_cubes.add(u"other", u"Cube");
    RDOlapDimensionFieldDefinition* time = nullptr;
    ASSERT_EQ(m_report.fields->findOrCreateDimensionField(qualified, u"Time", nullptr, time), Status::Ok);
    EXPECT_EQ(time->getQualifiedName(), CString(u"Cube.Time"));
    EXPECT_EQ(product->getQualifiedName(), CString(u"Product"));
    EXPECT_EQ(generation(time, 2)->getQualifiedName(), CString(u"Cube.Time, Level 1"));
}

TEST_F(OlapFieldTest, TheLastReleaseDeletesTheGenerationAndThenTheDimension)
{
    RDOlapDimensionFieldDefinition* product = dimension(u"Product", nullptr);
    RDOlapGenerationFieldDefinition* level = generation(product, 1);
    level->addUse();
    // The hold has to be taken before the generation goes, since releasing the generation also
    // lets go of its dimension. Without it `product` would be deleted along with `level`, and the
    // checks below could not tell the two steps apart.
    product->addHold();
    // The count goes from 1 to 0, which deletes the generation; `level` must not be touched after
    // this.
    level->releaseUse();
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::OlapGenerationKind), 0);
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::OlapDimensionKind), 1) << "the hold keeps the dimension";
    EXPECT_EQ(m_sales->getUseCount(), 1);
    // This was the last thing keeping the dimension, so `product` dangles from here and the checks
    // read the manager and the cube instead.
    product->releaseHold();
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::OlapDimensionKind), 0);
    EXPECT_EQ(m_sales->getUseCount(), 0) << "the dimension gave its cube use back";
}

TEST_F(OlapFieldTest, TheGridSummaryIsMadeOnce)
{
    RDOlapGridSummaryFieldDefinition* first = nullptr;
    RDOlapGridSummaryFieldDefinition* second = nullptr;
    ASSERT_EQ(m_report.fields->getOlapGridSummaryField(first), Status::Ok);
    ASSERT_EQ(m_report.fields->getOlapGridSummaryField(second), Status::Ok);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getName(), CString(u"Value"));
    EXPECT_EQ(first->getFormulaForm(), CString(u"{Value}"));
    EXPECT_EQ(first->getValueType(), RDFieldDefinition::NumberType);
    EXPECT_EQ(first->getValueLength(), 8u);
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::OlapGridSummaryKind), 1);
}

TEST_F(OlapFieldTest, RecordsRoundTripThroughTheManager)
{
    const CString unique(u"[Time]");
    // The order of creation fixes the positions: Time is dimension 0 and Product is dimension 1,
    // and their generations follow the same order. The reads below index by these positions.
    RDOlapDimensionFieldDefinition* time = dimension(u"Time", &unique);
    RDOlapDimensionFieldDefinition* product = dimension(u"Product", nullptr);
    generation(time, 1)->addUse();
    generation(product, 2)->addUse();
    RDOlapGridSummaryFieldDefinition* summary = nullptr;
    ASSERT_EQ(m_report.fields->getOlapGridSummaryField(summary), Status::Ok);

    uint32_t status = 0;
    auto read = loadManager(storeManager(), &m_readCubes, status);
    ASSERT_EQ(status, Status::Ok);
    ASSERT_EQ(read->getNFields(RDFieldDefinition::OlapDimensionKind), 2);
    ASSERT_EQ(read->getNFields(RDFieldDefinition::OlapGenerationKind), 2);
    ASSERT_EQ(read->getNFields(RDFieldDefinition::OlapGridSummaryKind), 1);
    auto* readTime = static_cast<RDOlapDimensionFieldDefinition*>(read->getField(RDFieldDefinition::OlapDimensionKind, 0));
    auto* readProduct =
        static_cast<RDOlapDimensionFieldDefinition*>(read->getField(RDFieldDefinition::OlapDimensionKind, 1));
    EXPECT_EQ(readTime->getDimensionName(), CString(u"Time"));
    EXPECT_TRUE(readTime->hasUniqueName());
    EXPECT_EQ(readTime->getUniqueName(), CString(u"[Time]"));
    // The loaded field points at the reading list's cube, not at m_sales, because just the
    // position travels in the record.
    EXPECT_EQ(readTime->getCubeInfo(), m_readCubes.getCubeInfoAt(0));
    EXPECT_EQ(readProduct->getKey(), CString(u"Product"));
    auto* level = static_cast<RDOlapGenerationFieldDefinition*>(read->getField(RDFieldDefinition::OlapGenerationKind, 1));
    // Generation 1 was stored with dimension position 1, so it must come back tied to the loaded
    // Product and take its name from it.
    EXPECT_EQ(level->getDimension(), readProduct);
    EXPECT_EQ(level->getName(), CString(u"Product, Level 1"));
    EXPECT_EQ(read->getField(RDFieldDefinition::OlapGridSummaryKind, 0)->getName(), CString(u"Value"));
    // One use for each of the two loaded dimensions; the generations add none to the cube.
    EXPECT_EQ(m_readCubes.getCubeInfoAt(0)->getUseCount(), 2);
}

TEST_F(OlapFieldTest, ADimensionRecordWithoutUniqueNameLeavesItUnset)
{
    RDOlapDimensionFieldDefinition* product = dimension(u"Product", nullptr);
    // Record 123 as an older writer made it: no unique name.
    Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        if (uint32_t status = archive.beginRecord(RDOlapDimensionFieldDefinition::RecordTag, 0x700, 2))
            return status;
        // The qualified call runs the base class's store even where the dimension has its own, so
        // just the base part goes into the record opened by hand. Any nonzero status ends the
        // writing early.
        if (uint32_t status = product->RDFieldDefinition::store(archive))
            return status;
        if (uint32_t status = archive.writeString(u"Product"))
            return status;
        if (uint32_t status = archive.writeWord(0))
            return status;
        // Closing the record here, after the name and one word, leaves no unique name for the load
        // to find, and getKey then falls back to the name.
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::reportFile, &m_reading, bytes);
    RDOlapDimensionFieldDefinition read;
    ASSERT_EQ(read.loadDimensionRecord(*reader, m_reading.fields, m_readCubes), Status::Ok);
    EXPECT_FALSE(read.hasUniqueName());
    EXPECT_EQ(read.getKey(), CString(u"Product"));
}

TEST_F(OlapFieldTest, StoredPositionsPastTheirListsFailTheLoad)
{
    RDOlapDimensionFieldDefinition* product = dimension(u"Product", nullptr);
    generation(product, 1)->addUse();
    const Bytes bytes = storeManager();

    // The reading report has no cube at position 0.
    uint32_t status = 0;
    // The stored cube position is 0 and the list has no entries, so the lookup gives null and the
    // whole load fails without handing out a manager.
    EXPECT_EQ(loadManager(bytes, &m_emptyCubes, status), nullptr);
    EXPECT_EQ(status, Status::NotSupported);

    // Nor through the reading report's own cube manager, which lists none.
    EXPECT_EQ(loadManager(bytes, nullptr, status), nullptr);
    EXPECT_EQ(status, Status::NotSupported);

    // A generation whose dimension position is past the dimension list.
    Bytes generationOnly = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        // The generation is stored alone, without its dimension. It carries dimension position 0,
        // while m_reading.fields has no dimensions at all, so even 0 is past the end.
        return m_report.fields->getField(RDFieldDefinition::OlapGenerationKind, 0)->store(archive);
    });
    auto reader = readerOf(ArchiveKind::reportFile, &m_reading, generationOnly);
    RDOlapGenerationFieldDefinition read;
    EXPECT_EQ(read.loadGenerationRecord(*reader, m_reading.fields), Status::NotSupported);
    EXPECT_EQ(read.getDimension(), nullptr);
}

TEST_F(OlapFieldTest, AReportsOwnCubeManagerGivesItsFieldsTheirCubes)
{
    // Two reports whose field managers keep their default index, each one's
    // own cube manager: the field's cube is second in both lists.
    TestReport writing;
    TestReport reading;
    // Lists a cube in the report's own cube manager and returns it; the manager keeps it. The
    // order of the calls sets the positions.
    auto listed = [](TestReport& report, const OLECHAR* database) {
        RDOlapCubeInfo* info = nullptr;
        EXPECT_EQ(RDOLAPCubeManager::findOrAddFromTexts(*report.definition->getOlapCubeManager(),
                      u"OLE DB for OLAP", u"Sales", nullptr, database, nullptr, info),
            Status::Ok);
        return info;
    };
    // The first entries differ between the reports and serve as decoys: a load that ignored the
    // position and took entry 0 would give another.xml instead of sales.xml.
    ASSERT_NE(listed(writing, u"other.xml"), nullptr);
    RDOlapCubeInfo* sales = listed(writing, u"sales.xml");
    ASSERT_NE(listed(reading, u"another.xml"), nullptr);
    RDOlapCubeInfo* readSales = listed(reading, u"sales.xml");
    ASSERT_NE(sales, nullptr);
    ASSERT_NE(readSales, nullptr);
    RDOlapDimensionFieldDefinition* product = nullptr;
    ASSERT_EQ(writing.fields->findOrCreateDimensionField(sales, u"Product", nullptr, product), Status::Ok);
    RDOlapGenerationFieldDefinition* level = nullptr;
    ASSERT_EQ(writing.fields->findOrCreateGenerationField(product, 1, level), Status::Ok);
    level->addUse();
    const Bytes bytes = writeRecords(
        ArchiveKind::reportFile, &writing, [&](CSRecordArchive& archive) { return writing.fields->store(archive); });

    auto reader = readerOf(ArchiveKind::reportFile, &reading, bytes);
    RDFieldManager* loaded = nullptr;
    // No cube index is passed, so position 1 is looked up in the cube manager of
    // reading.definition.
    ASSERT_EQ(RDFieldManager::createAndLoad(*reader, reading.definition, loaded), Status::Ok);
    std::unique_ptr<RDFieldManager> owned(loaded);
    auto* read =
        dynamic_cast<RDOlapDimensionFieldDefinition*>(owned->getField(RDFieldDefinition::OlapDimensionKind, 0));
    // The cast gives null both for a missing field and for one of another type, so this one check
    // covers both.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getCubeInfo(), readSales);
    EXPECT_EQ(read->getKey(), CString(u"Product"));
}

TEST_F(OlapFieldTest, ACubeOutsideTheListIsNotWritten)
{
    // This cube is in no list, so it has no position to store. Creating a field on it still works;
    // the failure comes when the field is stored.
    RDOlapCubeInfo stray;
    RDOlapDimensionFieldDefinition* field = nullptr;
    ASSERT_EQ(m_report.fields->findOrCreateDimensionField(&stray, u"Time", nullptr, field), Status::Ok);
    uint32_t status = 0;
    auto* file = new CSMemFile(1 << 12);
    auto archive = makeArchive(ArchiveKind::reportFile, file);
    archive->setDocument(&m_report.document->getArchiveState());
    status = field->store(*archive);
    EXPECT_EQ(status, Status::NotSupported);
    // The field uses `stray`, which ends with this test body while m_report lives on until
    // teardown. It has to be removed first, or the report would later release a cube that is gone.
    EXPECT_TRUE(m_report.fields->removeOlapField(field));
}

TEST_F(OlapFieldTest, AnEmptyDimensionNameIsRefusedWith28972)
{
    RDOlapDimensionFieldDefinition* field = nullptr;
    EXPECT_EQ(m_report.fields->findOrCreateDimensionField(m_sales, CString(), nullptr, field),
        ReportStatus::OlapFieldFailed);
    EXPECT_EQ(field, nullptr);
    // The refusal leaves nothing behind: no field is listed and the cube's use count is back at,
    // or still at, 0.
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::OlapDimensionKind), 0);
    EXPECT_EQ(m_sales->getUseCount(), 0);
}

// One optional text of a flat reference: none for a missing one.
std::optional<CString> readOptional(CSArchive& archive, uint32_t& status)
{
    // The word is 0 when a text follows and 1 when there is none. It starts as neither, so when an
    // earlier failure in `status` skips the read, the expectation below fails too instead of
    // passing as a missing text.
    uint16_t missing = 0xFFFF;
    if (!status)
        status = archive.readWordSafe(missing);
    CString text;
    if (!status && missing == 0)
        status = archive.readStringSafe(text);
    EXPECT_TRUE(missing == 0 || missing == 1) << missing;
    // A present but empty text gives an optional with an empty string, which does not equal the
    // nullopt of a missing one.
    return missing == 0 ? std::optional<CString>(text) : std::nullopt;
}

TEST_F(OlapFieldTest, AFlatReferenceNamesTheGenerationDimensionAndCube)
{
    const CString unique(u"[Time]");
    struct Case {
        const CString* unique;
        std::optional<CString> expectedUnique;
    };
    // The second case has no unique name and must be written as missing, not as an empty text or
    // as the name that serves as its key.
    const Case cases[] = {{&unique, CString(u"[Time]")}, {nullptr, std::nullopt}};
    for (const Case& c : cases) {
        RDOlapDimensionFieldDefinition* time = dimension(c.unique ? u"Time" : u"Geography", c.unique);
        RDOlapGenerationFieldDefinition* level = generation(time, 3);
        reporttest::LegacyBytes bytes([&](CSArchive& archive) { return level->writeIdentity(archive); });
        // The reads must follow the written order exactly: the field kind, the generation number,
        // the dimension's kind and name, the cube's texts, then the unique name. There are no tags
        // between them, so one read too many or too few shifts all that follow.
        EXPECT_EQ(bytes.read([&](CSArchive& archive) {
            uint16_t kind = 0;
            uint16_t number = 0;
            uint16_t dimensionKind = 0;
            uint32_t status = archive.readWordSafe(kind);
            if (!status)
                status = archive.readWordSafe(number);
            if (!status)
                status = archive.readWordSafe(dimensionKind);
            const std::optional<CString> name = readOptional(archive, status);
            // The cube information's copy form: its texts, the user name
            // before the connection string.
            std::vector<std::optional<CString>> texts;
            // `t` just counts the texts; they arrive one after another and are compared as a whole
            // list below.
            for (size_t t = 1; t <= RDOlapCubeInfo::TextCount; ++t)
                texts.push_back(readOptional(archive, status));
            const std::optional<CString> uniqueName = readOptional(archive, status);
            EXPECT_EQ(kind, RDFieldDefinition::OlapGenerationKind);
            EXPECT_EQ(number, 3);
            EXPECT_EQ(dimensionKind, RDFieldDefinition::OlapDimensionKind);
            EXPECT_EQ(name, std::optional<CString>(c.unique ? CString(u"Time") : CString(u"Geography")));
            // The list matches what CubeList::add set: provider, Sales, then four texts left null.
            // The last is compared with the text as the cube holds it, since the reference carries
            // that form and not the plain "sales.xml".
            const std::vector<std::optional<CString>> expected = {CString(u"OLE DB for OLAP"), CString(u"Sales"),
                std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                CString(m_sales->getText(RDOlapCubeInfo::ConnectionString))};
            EXPECT_EQ(texts, expected);
            EXPECT_EQ(m_sales->getPlainConnectionString(), CString(u"sales.xml"));
            EXPECT_EQ(uniqueName, c.expectedUnique);
            return status;
        }),
            Status::Ok);
    }
    // A dimension built directly, outside a manager, has no cube to name, so writing its identity
    // must fail.
    RDOlapDimensionFieldDefinition loose;
    CSMemFile file;
    CSArchive archive(&file, CArchive::store, 4096);
    EXPECT_EQ(loose.writeIdentity(archive), Status::NotSupported) << "no cube, no reference";
    // The write was refused, so the archive is dropped here instead of being finished with Close.
    archive.Abort();
}

} // namespace
