/*
 * Takes maps through their forms and compares what comes out: the chain of records, the flat copy
 * of a definition, a paste, and drawing through a bridge. The fixtures build their maps with
 * MapReport's helpers. Record tests write to bytes and load them with createObjectFromRecord,
 * while definition and paste tests go through copyThrough. The drawing test swaps in hooks that
 * lead to one shared recording bridge, so its lists are cleared before each row and the former
 * hooks are put back after it.
 */
#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/map/RDMapStyle.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/module/PEApp.h"
#include "platform/mfc/app/CWinApp.h"
#include "report/datasources/DSMapInterfaceBase.h"
#include "tests/analysis/map/MapTestSupport.h"
#include "typelib/Lumora/MapObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using maptest::MapReport;

class MapObjectRecords : public MapReport {
public:
    // Lists the tags in order by reading a header and skipping the rest of that record, so what is
    // nested inside a record is not listed. Any status but Ok ends the list, at the end of the
    // bytes as well as at damage; broken data therefore shows as a shorter list.
    std::vector<uint16_t> topTags(const reporttest::Bytes& bytes)
    {
        std::vector<uint16_t> tags;
        auto archive = reader(bytes);
        for (;;) {
            uint16_t tag = 0, version = 0;
            uint32_t length = 0;
            if (archive->readRecordHeader(tag, version, length) != Status::Ok)
                break;
            tags.push_back(tag);
            if (archive->skipRestOfRecord() != Status::Ok)
                break;
        }
        return tags;
    }
    // `expected` lets a caller ask for a failure. If no map was made, object stays null, the cast
    // gives null and nothing is added to the section.
    RDMapObject* readMap(CSRecordArchive& archive, RDSection* section, uint32_t expected = Status::Ok)
    {
        RDReportObject* object = nullptr;
        EXPECT_EQ(createObjectFromRecord(archive, section, object), expected);
        auto* map = dynamic_cast<RDMapObject*>(object);
        if (map) {
            EXPECT_EQ(section->addObject(map), 1);
        }
        return map;
    }
};

TEST_F(MapObjectRecords, TheWholeChainOfRecordsRoundTrips)
{
    auto* style = new RDMapStyle();
    style->kind = 2;
    style->styleText = u"Orders";
    RDMapObject* map = mapIn(definitionOn(groupGrid(1), style));
    map->setSavedSize(SIZE{3000, 2000});
    RDSection* footer = sectionOf(reportPair(), false);
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) { return map->store(archive); });
    const std::vector<uint16_t> tags = topTags(bytes);
    const std::vector<uint16_t> expected = {182, 281, 284, 287, 288, 285, 283, 300, 282, 183};
    std::vector<uint16_t> ours;
    // Records with other tags may stand in between and are passed over. Repeats of the listed tags
    // are kept, so a tag written twice or out of order fails the comparison.
    std::copy_if(tags.begin(), tags.end(), std::back_inserter(ours),
        [&](uint16_t tag) { return std::find(expected.begin(), expected.end(), tag) != expected.end(); });
    EXPECT_EQ(ours, expected);
    EXPECT_EQ(tags.front(), 182);
    EXPECT_EQ(tags.back(), 183);

    auto archive = reader(bytes);
    RDMapObject* read = readMap(*archive, footer);
    ASSERT_NE(read, nullptr);
    RDMapDefinition* definition = read->getMapDefinition();
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(definition->isMapDefinition());
    EXPECT_EQ(definition->getMapField(), groupFields[0]);
    EXPECT_EQ(definition->getValueGridKind(), RDValueGridDefinitionBase::GroupKind);
    ASSERT_NE(read->getStyle(), nullptr);
    // A count of 1 means that the loaded map's style has a single holder and is no second
    // reference to the one written; hence the values are compared, not the pointers.
    EXPECT_EQ(read->getStyle()->getUseCount(), 1);
    EXPECT_TRUE(read->getStyle()->sameValues(*style));
    EXPECT_EQ(read->getSavedSize().cx, 3000);
    EXPECT_EQ(read->getSavedSize().cy, 2000);
    EXPECT_EQ(read->getAreaPair(), reportPair());
    // Storing the loaded map again must give the same tags in the same order, those left out of
    // `ours` included.
    const reporttest::Bytes again = write([&](CSRecordArchive& out) { return read->store(out); });
    EXPECT_EQ(topTags(again), tags);
}

TEST_F(MapObjectRecords, ANewMapHasItsKindsAnswers)
{
    RDMapObject* map = mapIn(definitionOn(groupGrid(1)));
    // Built without a section, a definition or a size, so it shows the bare default of 1440 by
    // 1440.
    RDMapObject fresh;
    EXPECT_EQ(fresh.getSavedSize().cx, 1440);
    EXPECT_EQ(fresh.getSavedSize().cy, 1440);
    EXPECT_EQ(map->getObjectTypeCode(), 5);
    EXPECT_TRUE(map->isMapObject());
    EXPECT_EQ(map->getObjectLabel(), CString(u"Map"));
    EXPECT_EQ(map->getName().Left(3), CString(u"Map"));
    EXPECT_EQ(map->getNameKind(), 9);
    CLSID id{};
    EXPECT_TRUE(map->getClassId(id));
    EXPECT_EQ(id, CLSID_MapObject);
    // The designer's insert gives the placed rectangle's size.
    map->setNaturalSize(SIZE{500, 600});
    EXPECT_EQ(map->getSavedSize().cx, 500);
    EXPECT_EQ(map->getSavedSize().cy, 600);
}

TEST_F(MapObjectRecords, AMapWithoutItsDefinitionIsRefused)
{
    RDMapObject* full = mapIn(definitionOn(groupGrid(1)));
    // Calls the steps of the chain singly and leaves out the definition between the placement and
    // the end record. The end record is there, so the load fails for want of the definition and
    // not because the bytes run out.
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        uint32_t status = full->storeRecord(archive);
        status = status ? status : full->storePlacement(archive);
        status = status ? status : archive.beginRecord(RDMapObject::EndRecordTag, 0x700, 0);
        return status ? status : archive.endRecord();
    });
    auto archive = reader(bytes);
    EXPECT_EQ(readMap(*archive, sectionOf(reportPair(), false), Status::TslvRecordNotFound), nullptr);
}

TEST_F(MapObjectRecords, ThePageRecordsFlagTellsTheDataLayout)
{
    struct Row {
        uint32_t code;
        uint8_t flag;
    };
    // The flags are single bits but not 1 << code: code 0 gives 4 and code 2 gives 2. Codes
    // outside 0 to 3 give no bit at all.
    const Row table[] = {{0, 0x04}, {1, 0x01}, {2, 0x02}, {3, 0x08}, {4, 0x00}, {0xFFFFFFFF, 0x00}};
    for (const Row& row : table)
        EXPECT_EQ(RDMapObject::layoutFlag(row.code), row.flag) << row.code;
    // Written into record 78: a group map and an OLAP map differ in that byte.
    RDMapObject* map = mapIn(definitionOn(groupGrid(1)));
    const reporttest::Bytes first
        = write([&](CSRecordArchive& archive) { return map->writeEncapsulatedDefinition(archive, nullptr); });
    // The same map gets the OLAP definition, so its name, size and place cannot add differences of
    // their own.
    map->setDefinition(definitionOn(new RDOlapValueGridDefinition(report.definition)));
    const reporttest::Bytes second
        = write([&](CSRecordArchive& archive) { return map->writeEncapsulatedDefinition(archive, nullptr); });
    EXPECT_EQ(topTags(first), std::vector<uint16_t>{78});
    // The loop below indexes both buffers by the length of the first, so equal sizes have to be
    // certain before it starts.
    ASSERT_EQ(first.size(), second.size());
    std::vector<size_t> differing;
    for (size_t n = 0; n < first.size(); ++n) {
        if (first[n] != second[n])
            differing.push_back(n);
    }
    ASSERT_EQ(differing.size(), 1u);
    // The group map's byte is the flag of code 1 in the table above and the OLAP map's is that of
    // code 3.
    EXPECT_EQ(first[differing[0]], 0x01);
    EXPECT_EQ(second[differing[0]], 0x08);
}

class MapDefinitionTest : public MapReport {};

TEST_F(MapDefinitionTest, TheCopyFormCarriesTheFieldExceptForOlapData)
{
    struct Row {
        RDValueGridDefinitionBase* grid;
        bool withField;
        bool fieldRead;
    };
    // With one group the field comes back. With two groups it was taken out before the copy and
    // stays null. The OLAP definition has a field when it is stored, yet reads back without one.
    const Row table[] = {{groupGrid(1), true, true}, {groupGrid(2), false, false},
        {new RDOlapValueGridDefinition(report.definition), true, false}};
    for (const Row& row : table) {
        auto* style = new RDMapStyle();
        style->kind = 3;
        style->kindThreeOption = 9;
        // Not handed to a map object, so the test itself has to free it.
        std::unique_ptr<RDMapDefinition> definition(definitionOn(row.grid, style));
        // definitionOn puts groupFields[0] into each definition, so a case without a field has to
        // remove it afterwards.
        if (!row.withField)
            definition->setMapField(nullptr);
        RDMapDefinition read(report.definition);
        copyThrough([&](CSArchive& archive) { EXPECT_EQ(definition->storeCopy(archive), Status::Ok); },
            [&](CSArchive& archive) {
                EXPECT_EQ(read.loadCopy(archive, sectionOf(reportPair(), false)), Status::Ok);
            });
        EXPECT_EQ(read.getMapField(), row.fieldRead ? groupFields[0] : nullptr);
        ASSERT_NE(read.getStyle(), nullptr);
        EXPECT_EQ(read.getStyle()->getUseCount(), 1);
        // The style is set to kind 3 so that this option goes with its kind; 9 must survive the
        // copy.
        EXPECT_EQ(read.getStyle()->kindThreeOption, 9);
        EXPECT_EQ(read.getValueGridKind(), row.grid->getKind());
    }
}

TEST_F(MapDefinitionTest, AFieldBeingDestroyedIsForgotten)
{
    std::unique_ptr<RDMapDefinition> definition(definitionOn(groupGrid(1)));
    ASSERT_EQ(definition->getMapField(), groupFields[0]);
    // The same hint from a field the definition does not use must leave the map field alone; only
    // the sender differs from the call that clears it. Neither field is really destroyed here, so
    // the pointers stay good to compare.
    definition->update(groupFields[1], 2, nullptr);
    EXPECT_EQ(definition->getMapField(), groupFields[0]);
    definition->update(groupFields[0], 2, nullptr);
    EXPECT_EQ(definition->getMapField(), nullptr);
}

class MapClipboard : public MapReport {
public:
    uint32_t paste(RDMapObject& copied, RDSection* into, std::unique_ptr<RDMapObject>& pasted)
    {
        uint32_t status = 0;
        pasted = std::make_unique<RDMapObject>();
        copyThrough([&](CSArchive& archive) { EXPECT_EQ(copied.storeLegacy(archive), Status::Ok); },
            [&](CSArchive& archive) {
                const CRuntimeClass* kind = nullptr;
                UINT schema = 0;
                // storeLegacy puts the class ahead of the object's data, and loadLegacyForPaste
                // begins after it. The class must therefore be read off first, or the load would
                // take its bytes for map data.
                EXPECT_EQ(archive.readClassSafe(kind, schema), Status::Ok);
                EXPECT_EQ(kind, RUNTIME_CLASS(RDMapObject));
                status = pasted->loadLegacyForPaste(archive, nullptr, into);
            });
        return status;
    }
};

TEST_F(MapClipboard, APasteIntoTheSameReportKeepsTheMap)
{
    RDMapObject* copied = mapIn(definitionOn(groupGrid(1)));
    // Unlike the 1440 of a new map, so the size can only have come across with the paste.
    copied->setSavedSize(SIZE{1234, 567});
    std::unique_ptr<RDMapObject> pasted;
    ASSERT_EQ(paste(*copied, sectionOf(reportPair(), true), pasted), Status::Ok);
    EXPECT_EQ(pasted->getSavedSize().cx, 1234);
    EXPECT_EQ(pasted->getSavedSize().cy, 567);
    ASSERT_NE(pasted->getStyle(), nullptr);
    EXPECT_EQ(pasted->getMapDefinition()->getMapField(), groupFields[0]);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(MapClipboard, APasteIntoAnotherReportIsRefused)
{
    // Declared before `pasted`, so the report that owns the target section outlives the pasted
    // map.
    reporttest::TestReport other;
    ASSERT_EQ(other.definition->createDefaultAreaPairs(), Status::Ok);
    RDSection* into = other.definition->getReportAreaPair()->getArea(true)->getSection(0);
    // Drops earlier messages, so that the single warning counted below is the one from the paste.
    GetHeadlessMessageSink().clear();
    // OLAP data need nothing of the report to be read: the token alone refuses it.
    RDMapObject* copied = mapIn(definitionOn(new RDOlapValueGridDefinition(report.definition)));
    std::unique_ptr<RDMapObject> pasted;
    EXPECT_EQ(paste(*copied, into, pasted), Status::UserCancelled);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find(u"cannot be pasted across reports"), std::u16string::npos);
}

// A map bridge that records what it is asked.
class RecordingMaps : public DSMapInterfaceBase {
public:
    uint32_t drawMap(DSMapInstance* instance, int16_t layersOnly) override
    {
        calls.push_back(std::string("drawMap ") + (instance ? "instance " : "none ") + std::to_string(layersOnly));
        return 0;
    }
    void drawMapAndLegend(CSPort&, const RECT& rect, DSMapInstance* instance) override
    {
        calls.push_back(std::string("drawMapAndLegend ") + (instance ? "instance" : "none"));
        drawn.push_back(rect);
    }
    int16_t getTooltipText(int32_t, int32_t, const RECT&, CString&) override { return 0; }
    void renderPictures(int32_t, int32_t) override {}
    int16_t hitTestRegion(int32_t, int32_t, const RECT&, CString&) override { return 0; }
    DSMapInstance* getCurrentInstance() const override { return nullptr; }
    void setDataContext(void*) override {}

    std::vector<std::string> calls;
    std::vector<RECT> drawn;
};

// A global, because the hooks are lambdas without captures and can still reach it by name. It is
// not on the heap, which is why the destroy hook does nothing.
RecordingMaps recordingMaps;

class MapDrawing : public MapReport {};

TEST_F(MapDrawing, TheDesignViewDrawsTheEnginesPictureOrNothing)
{
    RDMapObject* map = mapIn(definitionOn(groupGrid(1)));
    map->setTopLeft(POINT{100, 200});
    CSPort port;
    std::unique_ptr<PEApp> own;
    auto* application = dynamic_cast<PEApp*>(AfxGetApp());
    // An application that already exists is used as it is; otherwise the test makes one, and `own`
    // frees it at the end.
    if (!application) {
        own = std::make_unique<PEApp>();
        own->attachThread(nullptr);
        application = own.get();
    }
    struct Row {
        bool withBridge;
        std::vector<std::string> calls;
    };
    // Without a bridge nothing may be called. With one, drawMap comes before drawMapAndLegend, and
    // neither is given an instance.
    const Row table[] = {{false, {}}, {true, {"drawMap none 0", "drawMapAndLegend none"}}};
    for (const Row& row : table) {
        recordingMaps.calls.clear();
        recordingMaps.drawn.clear();
        MapInterfaceHooks hooks;
        if (row.withBridge) {
            hooks.create = [] { return static_cast<DSMapInterfaceBase*>(&recordingMaps); };
            hooks.initialize = [](DSMapInterfaceBase*) { return uint32_t{0}; };
            hooks.destroy = [](DSMapInterfaceBase*) {};
        }
        const MapInterfaceHooks previous = SetMapInterfaceHooks(hooks);
        map->drawContent(port, 10, 20, 0);
        // Released while this row's hooks are still set, so the bridge ends through the destroy
        // hook that belongs to it; only then do the former hooks return.
        application->releaseMapInterface();
        SetMapInterfaceHooks(previous);
        EXPECT_EQ(recordingMaps.calls, row.calls);
        if (row.withBridge) {
            ASSERT_EQ(recordingMaps.drawn.size(), 1u);
            // The offsets passed to drawContent are added to the map's corner: 100 + 10 = 110 and
            // 200 + 20 = 220. The right and bottom edges follow from the 2880 that mapIn sets, at
            // 2990 and 3100.
            EXPECT_EQ(recordingMaps.drawn[0], (RECT{110, 220, 110 + 2880, 220 + 2880}));
        }
    }
}

} // namespace
