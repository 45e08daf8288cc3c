// The instance manager: finding and making instances, keeping cached
// drawings under 1 MB, following data refreshes, and the instances stream
// of the saved data.
#include "data/records/DSDataContext.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/instances/DSGridInstance.h"
#include "totals/instances/DSObjectInstanceManager.h"
#include "totals/valuegrids/DSValueGrid.h"
#include "tests/totals/instances/InstanceTestHost.h"
#include "tests/totals/instances/SavedDataFileFixture.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

using namespace instancetest;

namespace {

// Shared ground for the tests below: one manager asks one host about the current record, and a
// test steers the manager by changing the host's fields between calls. Instances stay in m_manager
// for the whole test, so counts build up from one lookup to the next.
class InstanceManagerTest : public SavedDataFileTest {
protected:
    // Puts the current record into the group named by groupValue, then asks the manager for the
    // object's instance there. The host is given the group in three forms (level bytes, OLAP
    // value, number), so the same helper serves charts, cross-tabs and OLAP grids. Calling it
    // twice with the same text stands for the same printing.
    DSObjectInstance* findAt(const CSObject& object, const char16_t* groupValue)
    {
        DSKeyGroupLevel level;
        // The level keeps a bare pointer to these bytes and the host keeps the level after this
        // call, so the buffer is parked in m_texts, which lives as long as the fixture.
        m_texts.push_back(totalstest::textBytes(groupValue));
        level.valueType = 11;
        level.value = m_texts.back().data();
        m_host.levels = {level};
        m_host.olapValues = {groupValue};
        // The first character serves as the group number: "East" gives 69 and "West" gives 87,
        // while an empty text gives 0 from its terminator. "[Year].[1998]" and "[Year].[1999]"
        // both give 91, so those two are told apart by their texts alone.
        m_host.groupInstance = groupValue[0];
        return m_manager.findObjectInstance(m_context, object);
    }

    TestHost m_host;
    DSDataContext m_context;
    // Built from m_report of the base class and from m_host, so it has to stay declared after
    // m_host: members are initialised in the order of declaration.
    DSObjectInstanceManager m_manager{*m_report.document, m_host};
    std::vector<totalstest::Bytes> m_texts;
};

TEST_F(InstanceManagerTest, FindsTheInstanceOfAPrintingOrMakesOneOfTheObjectsKind)
{
    struct Case {
        DSInstanceKind kind;
        bool made;
    };
    const Case cases[] = {
        {DSInstanceKind::Chart, true},
        {DSInstanceKind::Map, true},
        {DSInstanceKind::CrossTab, true},
        {DSInstanceKind::OlapGrid, true},
        {DSInstanceKind::OtherAnalysis, false},
        {DSInstanceKind::None, false},
    };
    uint16_t number = 0;
    for (const Case& c : cases) {
        // A fresh number gives each object a place of its own, since the host finds objects by
        // section and number.
        TestObject& object = m_host.addObject(c.kind, 4, number++);
        // Read anew for each case, because the instances of earlier cases are still in the shared
        // manager.
        const int32_t before = m_manager.getInstanceCount();
        DSObjectInstance* first = findAt(object, u"East");
        EXPECT_EQ(first != nullptr, c.made) << static_cast<int>(c.kind);
        EXPECT_EQ(m_manager.getInstanceCount(), before + (c.made ? 1 : 0));
        // For the kinds that make nothing, the unchanged count has already been checked and there
        // is no instance to look up again.
        if (!first)
            continue;
        EXPECT_EQ(findAt(object, u"East"), first) << "the same printing";
        EXPECT_NE(findAt(object, u"West"), first) << "another group";
    }
    TestObject& crossTab = m_host.addObject(DSInstanceKind::CrossTab, 5, 0);
    // The pointer comes back as the base type, so the cast is what shows which class was made. An
    // empty group text is accepted as a key here.
    EXPECT_NE(dynamic_cast<DSGridInstance*>(findAt(crossTab, u"")), nullptr);
    TestObject& olap = m_host.addObject(DSInstanceKind::OlapGrid, 5, 1);
    EXPECT_NE(dynamic_cast<DSOlapGridInstance*>(findAt(olap, u"")), nullptr);
}

// Follows one chart instance through data refreshes. A lookup stamps the instance it returns with
// the source's present generation, and purging compares those stamps, so an instance nobody asked
// for since the refresh is the one that falls behind.
TEST_F(InstanceManagerTest, AnInstanceIsStampedWithItsDataSourcesGenerationAtEachUse)
{
    TestObject& chart = m_host.addObject(DSInstanceKind::Chart, 4, 0);
    m_host.generations[m_host.current] = 3;
    DSObjectInstance* instance = findAt(chart, u"East");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getGeneration(), 3);
    // The refresh does not make a new instance: the same pointer comes back, its stamp raised from
    // 3 to 5.
    m_host.generations[m_host.current] = 5;
    EXPECT_EQ(findAt(chart, u"East"), instance);
    EXPECT_EQ(instance->getGeneration(), 5);

    // West is made while the generation is 5 and is not looked up again, so it still carries 5
    // when the source goes to 6.
    DSObjectInstance* stale = findAt(chart, u"West");
    m_host.generations[m_host.current] = 6;
    // This lookup matters for more than its result: it stamps East with 6, and without it East
    // would be as far behind as West when the purge runs.
    EXPECT_EQ(findAt(chart, u"East"), instance);
    // With true, instances stamped with the current generation are kept: East at 6 stays, West at
    // 5 goes.
    m_manager.purgeStaleInstances(m_host.current, true);
    EXPECT_EQ(m_manager.getInstanceCount(), 1) << "the stale one goes";
    ASSERT_NE(m_manager.findList(m_host.current), nullptr);
    EXPECT_EQ(m_manager.findList(m_host.current)->front().get(), instance);
    // The purge has ended the instance behind this pointer, so it must not be dereferenced from
    // here on; the cast merely counts as a use of the variable.
    static_cast<void>(stale);

    DSDataSourceBase* other = m_host.dataSources[1].get();
    m_host.generations[other] = 9;
    // Moving refiles the instance under the other source, changes the source in its key and stamps
    // it with that source's generation, 9. The old source is left without a list, so findList
    // gives null for it and not an empty list.
    m_manager.moveInstances(m_host.current, other);
    EXPECT_EQ(m_manager.findList(m_host.current), nullptr);
    ASSERT_NE(m_manager.findList(other), nullptr);
    EXPECT_EQ(instance->getKey().getDataSource(), other);
    EXPECT_EQ(instance->getGeneration(), 9);
    // With false the stamp does not protect an instance: this one carries the current generation,
    // 9, and is removed all the same.
    m_manager.purgeStaleInstances(other, false);
    EXPECT_EQ(m_manager.getInstanceCount(), 0);
}

TEST_F(InstanceManagerTest, CachedDrawingsAreTrimmedUnderOneMegabyte)
{
    struct Case {
        std::vector<uint32_t> sizes;
        std::vector<int> releases;
        uint32_t left;
    };
    // The oldest drawings are given up first, until the rest fits. Three of 400 KB make 1200 KB,
    // so the first is released and 800 KB stay. The limit works in whole kilobytes: 1023 bytes
    // over 1 MB are still kept, 1024 bytes over are not, and then even a lone, just added instance
    // loses its drawing.
    const Case cases[] = {
        {{400 * 1024, 400 * 1024, 400 * 1024}, {1, 0, 0}, 800 * 1024},
        {{0x100000 + 1023}, {0}, 0x100000 + 1023},
        {{0x100000 + 1024}, {1}, 0},
        {{600 * 1024, 100, 500 * 1024}, {1, 0, 0}, 500 * 1024 + 100},
    };
    uint16_t number = 0;
    for (const Case& c : cases) {
        // A manager for each case, so that the cached bytes start from zero; the host and its
        // objects are shared.
        DSObjectInstanceManager manager(*m_report.document, m_host);
        TestObject& map = m_host.addObject(DSInstanceKind::Map, 6, number++);
        std::vector<CachingInstance*> added;
        for (uint32_t size : c.sizes) {
            auto instance = std::make_unique<CachingInstance>(70);
            // The size has to be in place before the instance is added, because adding is what
            // triggers the trimming.
            instance->cached = size;
            DSObjectInstanceKey key;
            key.setReportObject(&map);
            key.setDataSource(m_host.current);
            // The index as group value ("0", "1", "2") keeps the keys apart, so that no instance
            // is taken for another printing of the same map.
            key.setGroupValues({CString::FromUtf8(std::to_string(added.size()))});
            instance->setKey(key);
            // Taken before the move hands the instance to the manager. The pointer stays good for
            // the checks below because trimming drops an instance's drawing and leaves the
            // instance itself filed.
            added.push_back(instance.get());
            ASSERT_EQ(manager.addObjectInstance(std::move(instance)), Status::Ok);
        }
        for (size_t i = 0; i < added.size(); ++i)
            EXPECT_EQ(added[i]->releases, c.releases[i]) << "instance " << i;
        EXPECT_EQ(manager.getCachedBytes(), c.left);
    }
}

// The key is left as constructed, with no source to file the instance under. The call still
// reports Ok, so a caller can't tell from the status that the instance was not kept.
TEST_F(InstanceManagerTest, AnInstanceWithoutADataSourceIsNotFiled)
{
    auto instance = std::make_unique<CachingInstance>(76);
    EXPECT_EQ(m_manager.addObjectInstance(std::move(instance)), Status::Ok);
    EXPECT_EQ(m_manager.getInstanceCount(), 0);
}

TEST_F(InstanceManagerTest, NoStateToKeepWritesRecord67WithZeroAndNoStream)
{
    TestObject& olap = m_host.addObject(DSInstanceKind::OlapGrid, 3, 1);
    // There is an instance, but it is not marked as loaded, and so it counts as nothing to save.
    ASSERT_NE(findAt(olap, u"1998"), nullptr);
    const reporttest::Bytes records = contents([&](CSRecordArchive& archive) { return m_manager.store(archive); });
    auto read = reader(records);
    uint16_t version = 0x701;
    uint32_t length = 0;
    ASSERT_EQ(read->findRecord(DSObjectInstanceManager::FlagTag, version, 0xFFFE, length), Status::Ok);
    // Starts at a value other than the expected one, so the 0 below must have come from the
    // record.
    uint16_t flag = 9;
    ASSERT_EQ(read->readWord(flag), Status::Ok);
    EXPECT_EQ(flag, 0);
    IStream* stream = nullptr;
    EXPECT_TRUE(FAILED(m_report.document->m_lpRootStg->OpenStream(u"ObjectInstancesStream 1l", nullptr,
        STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)));

    DSObjectInstanceManager reloaded(*m_report.document, m_host);
    // The first reader has already moved past the record, so loading needs a new one over the same
    // bytes.
    auto again = reader(records);
    EXPECT_EQ(reloaded.load(*again), Status::Ok);
    EXPECT_EQ(reloaded.getInstanceCount(), 0);
}

TEST_F(InstanceManagerTest, LoadedOlapInstancesRoundTripThroughTheInstancesStream)
{
    TestObject& olap = m_host.addObject(DSInstanceKind::OlapGrid, 3, 1);
    olap.olapBased = true;
    DSObjectInstance* first = findAt(olap, u"[Year].[1998]");
    DSObjectInstance* second = findAt(olap, u"[Year].[1999]");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(static_cast<DSOlapGridInstance*>(first)->getViewpoint(), nullptr);
    // Without this mark the instances would be left out of the saved data, as in the test above.
    first->setLoaded();
    second->setLoaded();
    m_host.dataSources[2]->setBaseDataSource(nullptr);
    // Changes the key in place, without moveInstances, so the two saved keys name different
    // sources. After loading, the instances must be found under the sources their stored keys
    // name, one in each list.
    second->getKey().setDataSource(m_host.dataSources[2].get());

    const reporttest::Bytes records = contents([&](CSRecordArchive& archive) {
        if (uint32_t status = m_manager.store(archive))
            return status;
        // Follows the manager's own records; reading it back after load shows that load stopped
        // exactly where store did.
        return reporttest::writeSentinel(archive);
    });
    const std::optional<std::string> listed = listedStreams();
    if (!listed) {
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    } else {
        EXPECT_EQ(*listed, "ObjectInstancesStream 1l\n");
    }

    // Viewpoints made by the host from now on start as "unused", so the original text at the end
    // can only have come through restore from the saved stream.
    m_host.viewpointState = u"unused";
    DSObjectInstanceManager reloaded(*m_report.document, m_host);
    auto read = reader(records);
    ASSERT_EQ(reloaded.load(*read), Status::Ok);
    reporttest::expectSentinel(*read);
    ASSERT_EQ(reloaded.getInstanceCount(), 2);
    const auto* list = reloaded.findList(m_host.dataSources[0].get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    const auto* instance = dynamic_cast<const DSOlapGridInstance*>(list->front().get());
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->isLoaded());
    EXPECT_EQ(instance->getKey().getReportObject(), &olap);
    EXPECT_EQ(instance->getKey().getGroupValues(), std::vector<CString>{u"[Year].[1998]"});
    ASSERT_NE(instance->getViewpoint(), nullptr);
    EXPECT_EQ(static_cast<TestViewpoint*>(instance->getViewpoint())->state(), CString(u"<view cube=\"Sales\"/>"));
    ASSERT_NE(reloaded.findList(m_host.dataSources[2].get()), nullptr);
}

TEST_F(InstanceManagerTest, AKeyRecordWithoutTheInnerPositionsLoads)
{
    TestObject& olap = m_host.addObject(DSInstanceKind::OlapGrid, 3, 1);
    // Puts together a writer for one key record: section 3 and number 1 place the object, then
    // come one group number (200), one group value ("East") and the index of the data source. The
    // inner lambda captures by value because it runs after writeKey has returned.
    const auto writeKey = [](uint16_t section, uint16_t dataSource, bool full) {
        return [=](CSRecordArchive& archive) -> uint32_t {
            if (uint32_t status = archive.beginRecord(DSObjectInstanceKey::KeyTag, 0x701, 4))
                return status;
            for (uint16_t word : {section, uint16_t(1), uint16_t(1)}) {
                if (uint32_t status = archive.writeWord(word))
                    return status;
            }
            if (uint32_t status = archive.writeDword(200))
                return status;
            if (uint32_t status = archive.writeWord(1))
                return status;
            if (uint32_t status = archive.writeString(u"East"))
                return status;
            if (uint32_t status = archive.writeWord(dataSource))
                return status;
            // The four inner positions of the locator, all 0xFFFF for an object that is not
            // nested. They are left out when full is false, and the key must then load without
            // reading on into the sentinel.
            for (int i = 0; full && i < 4; ++i) {
                if (uint32_t status = archive.writeWord(0xFFFF))
                    return status;
            }
            if (uint32_t status = archive.endRecord())
                return status;
            return reporttest::writeSentinel(archive);
        };
    };
    struct Case {
        uint16_t section;
        uint16_t dataSource;
        bool full;
        uint32_t status;
        bool hasDataSource;
    };
    // Index 7 lies past the host's three sources: the key loads with a null source. Section 9
    // holds no object, and a key without its object is refused.
    const Case cases[] = {
        {3, 1, true, Status::Ok, true},
        {3, 1, false, Status::Ok, true},
        {3, 7, false, Status::Ok, false},
        {9, 1, false, Status::NotSupported, false},
    };
    for (const Case& c : cases) {
        const reporttest::Bytes bytes =
            reporttest::writeRecords(reporttest::ArchiveKind::plain, &m_report, writeKey(c.section, c.dataSource, c.full));
        auto read = reporttest::readerOf(reporttest::ArchiveKind::plain, &m_report, bytes);
        DSObjectInstanceKey key;
        EXPECT_EQ(key.loadFromRecord(*read, m_host), c.status);
        // After a refusal the reader may stand anywhere in the record and the key may be half
        // filled, so neither is looked at.
        if (c.status != Status::Ok)
            continue;
        reporttest::expectSentinel(*read);
        EXPECT_EQ(key.getReportObject(), &olap);
        EXPECT_EQ(key.getGroupNumbers(), std::vector<uint32_t>{200});
        EXPECT_EQ(key.getGroupValues(), std::vector<CString>{u"East"});
        EXPECT_EQ(key.getDataSource(), c.hasDataSource ? m_host.dataSources[1].get() : nullptr);
    }
}

// The instance watches its grid without owning it: setGrid enters it as a dependent, and the end
// of the grid clears the instance's pointer.
TEST_F(InstanceManagerTest, AGridInstanceFollowsItsGridsEnd)
{
    DSGridInstance instance;
    auto* grid = new DSOLAPGrid(nullptr, nullptr);
    instance.setGrid(grid);
    EXPECT_TRUE(instance.hasValueGrid());
    EXPECT_EQ(grid->getDependentCount(), 1);
    // Gives up the test's reference, the last one. The instance must notice by itself, since
    // nothing calls setGrid again.
    grid->release();
    EXPECT_FALSE(instance.hasValueGrid());
    EXPECT_EQ(instance.getGrid(), nullptr);
}

} // namespace

namespace {

class InstanceCopyFormTest : public InstanceManagerTest {
protected:
    // The object's instances in the copy form, read back into `into`.
    uint32_t copy(const CSObject* object, DSObjectInstanceManager& into, const CSObject* target)
    {
        CSMemFile file;
        {
            CSArchive archive(&file, CArchive::store, 4096);
            EXPECT_EQ(m_manager.storeInstances(object, archive), Status::Ok);
            // Closing brings the buffered bytes into the file, which has to happen before the file
            // is rewound and read.
            archive.Close();
        }
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        const uint32_t status = into.restoreInstances(target, archive);
        archive.Abort();
        return status;
    }
};

TEST_F(InstanceCopyFormTest, LoadedOlapInstancesAreCopiedWithTheirKeysAndViewpoints)
{
    TestObject& olap = m_host.addObject(DSInstanceKind::OlapGrid, 3, 1);
    olap.olapBased = true;
    DSObjectInstance* first = findAt(olap, u"[Year].[1998]");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(findAt(olap, u"[Year].[1999]"), nullptr);
    // The instance for 1999 stays unmarked and must be missing from the copy.
    first->setLoaded();
    TestObject& target = m_host.addObject(DSInstanceKind::OlapGrid, 3, 2);
    target.olapBased = true;

    DSObjectInstanceManager copied(*m_report.document, m_host);
    // The target's own instance is filed under the third source, so the copy, which goes under the
    // first, can't be mistaken for it.
    m_host.current = m_host.dataSources[2].get();
    ASSERT_NE(copied.findObjectInstance(m_context, target), nullptr) << "replaced by the copy";
    m_host.viewpointState = u"unused";
    ASSERT_EQ(copy(&olap, copied, &target), Status::Ok);
    ASSERT_EQ(copied.getInstanceCount(), 1) << "only the loaded instance, replacing the target's own";
    const auto* list = copied.findList(m_host.dataSources[0].get());
    ASSERT_NE(list, nullptr) << "filed under the report's first data source";
    const auto* instance = dynamic_cast<const DSOlapGridInstance*>(list->front().get());
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->isLoaded());
    EXPECT_EQ(instance->getKey().getReportObject(), &target);
    EXPECT_EQ(instance->getKey().getGroupValues(), std::vector<CString>{u"[Year].[1998]"});
    ASSERT_NE(instance->getViewpoint(), nullptr);
    EXPECT_EQ(static_cast<TestViewpoint*>(instance->getViewpoint())->state(), CString(u"<view cube=\"Sales\"/>"));

    TestObject& none = m_host.addObject(DSInstanceKind::OlapGrid, 3, 3);
    // Restoring clears the target's instances before adding what was copied, so an empty copy
    // leaves none.
    EXPECT_EQ(copy(&none, copied, &target), Status::Ok);
    EXPECT_EQ(copied.getInstanceCount(), 0) << "an object without loaded instances copies none";
}

TEST_F(InstanceCopyFormTest, AnUnknownKindCodeIsRefused)
{
    TestObject& olap = m_host.addObject(DSInstanceKind::OlapGrid, 3, 1);
    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        ASSERT_EQ(archive.writeWordSafe(uint16_t(1)), Status::Ok);
        // The kind code. Nothing follows it in the stream, so the refusal has to come from the
        // code itself.
        ASSERT_EQ(archive.writeWordSafe(uint16_t(9)), Status::Ok);
        archive.Close();
    }
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    CSArchive archive(&file, CArchive::load, 4096);
    EXPECT_EQ(m_manager.restoreInstances(&olap, archive), Status::NotSupported);
    archive.Abort();
}

} // namespace
