// Map instances, geosets and layers: records 70 to 75 keep every value in
// their own orders, a short record 70 loads with the defaults, layers are
// told apart by their key texts, the cached drawings count and go, and a
// new instance answers the map wrapper without dividing by zero.
#include "totals/instances/DSMapInstance.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/gdi/Drawing.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using reporttest::ArchiveKind;

// Builds map instances, geosets and layers with known values and checks their stored records,
// layer lookup, cached drawing sizes and view arithmetic. The round trip fills a geoset with
// layers from this helper, writes it through an instance and compares a freshly loaded one with
// the original; other tests write or read records field by field to pin down the layout. A geoset
// is counted by use, while a layer passes to its geoset through a unique_ptr. The seed makes each
// layer's numbers differ: seed 2 gives values 21 to 25 and a rectangle of 201 to 204.
std::unique_ptr<DSMapLayer> makeLayer(const char16_t* key, int seed)
{
    auto layer = std::make_unique<DSMapLayer>();
    layer->setKeyText(key);
    layer->setName(CString(u"layer ") + CString(key));
    for (int i = 0; i < 5; ++i)
        layer->values[static_cast<size_t>(i)] = static_cast<uint16_t>(seed * 10 + i + 1);
    for (int i = 0; i < 4; ++i)
        layer->rect[static_cast<size_t>(i)] = seed * 100 + i + 1;
    layer->doubles = {seed + 0.5, seed + 0.25};
    layer->setPackedValue(0, 1234 + seed);
    // 40000 lies above the largest packed value on purpose. The round trip later expects 32767 for
    // it, which comparing the two layers alone would not show, as both could hold the same
    // uncapped number.
    layer->setPackedValue(1, 40000);
    layer->labels.values = {7, 8, 9, static_cast<uint16_t>(seed)};
    layer->labels.doubles = {1.5, -2.5};
    return layer;
}

// Returns void because ASSERT_EQ may only be used in such a function. A failed assertion leaves
// this helper alone, and the calling test goes on. The values differ from field to field so that
// two fields swapped in the records show up.
void fillGeoset(DSGeoset& geoset)
{
    geoset.name = u"Europe";
    geoset.file = u"europe.geo";
    geoset.value = 3;
    geoset.pointX = 120;
    geoset.pointY = -40;
    geoset.zoom = 2.5;
    for (int i = 0; i < 6; ++i)
        geoset.view.first[static_cast<size_t>(i)] = i * 1.5;
    geoset.view.firstWord = 11;
    geoset.view.second = 0.125;
    geoset.view.secondValues = {1, 2, 3, 4};
    geoset.view.thirdWord = 12;
    for (int i = 0; i < 8; ++i) {
        geoset.view.third[static_cast<size_t>(i)] = -i;
        geoset.view.fourth[static_cast<size_t>(i)] = i * 0.5;
    }
    geoset.view.last = {13, 14};
    // The two key texts differ, because a second layer with the same text would replace the first
    // and leave one layer instead of two.
    for (int seed = 1; seed <= 2; ++seed) {
        std::unique_ptr<DSMapLayer> layer = makeLayer(seed == 1 ? u"countries" : u"cities", seed);
        ASSERT_EQ(geoset.addLayer(layer), 1);
    }
}

TEST(MapInstanceTest, RecordsSeventyToSeventyFiveKeepEveryValue)
{
    DSMapInstance written;
    fillGeoset(*written.getGeoset());
    written.bandFraction = 0.4;
    written.originX = 10;
    written.originY = 20;
    // Two lists of different lengths, 2 and 3, so that a mixed-up count or order between them
    // cannot pass.
    written.lists[3] = {CString(u"AT"), CString(u"BE")};
    written.lists[4] = {CString(u"Austria"), CString(u"Belgium"), CString(u"Chile")};
    written.storedFactors = {1.25, 0.75};
    const reporttest::Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, nullptr,
        [&](CSRecordArchive& archive) { return written.storeRecords(archive); });
    std::unique_ptr<CSRecordArchive> reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    // The caller reads the header of the instance record; loadRecords goes on from the fields
    // behind it and reads the records that follow.
    ASSERT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
    ASSERT_EQ(tag, DSMapInstance::InstanceTag);
    DSMapInstance read;
    // Starts as true so that the false expected below must come from the load; no style was given
    // to the written instance.
    bool ownStyle = true;
    ASSERT_EQ(read.loadRecords(*reader, ownStyle), Status::Ok);
    EXPECT_FALSE(ownStyle);
    EXPECT_EQ(read.bandFraction, 0.4);
    EXPECT_EQ(read.originX, 10);
    EXPECT_EQ(read.originY, 20);
    EXPECT_EQ(read.lists[3], written.lists[3]);
    EXPECT_EQ(read.lists[4], written.lists[4]);
    EXPECT_EQ(read.storedFactors, written.storedFactors);
    const DSGeoset& geoset = *read.getGeoset();
    const DSGeoset& original = *written.getGeoset();
    EXPECT_EQ(geoset.name, original.name);
    EXPECT_EQ(geoset.file, original.file);
    EXPECT_EQ(geoset.value, original.value);
    EXPECT_EQ(geoset.pointX, original.pointX);
    EXPECT_EQ(geoset.pointY, original.pointY);
    EXPECT_EQ(geoset.zoom, original.zoom);
    EXPECT_TRUE(geoset.view == original.view);
    ASSERT_EQ(geoset.getLayerCount(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(geoset.getLayer(i)->sameValues(*original.getLayer(i))) << i;
    // Packed values keep within 0 to 32767.
    EXPECT_EQ(geoset.getLayer(0)->getPackedValue(1), DSMapLayer::MostPackedValue);
}

// A round trip would still pass if storing and loading shared the same wrong order, so here the
// stored fields are read one at a time.
TEST(MapInstanceTest, ALayerRecordTakesTheRectangleInItsOwnOrder)
{
    std::unique_ptr<DSMapLayer> layer = makeLayer(u"k", 0);
    // Each number repeats one byte, so it reads the same in either byte order and only its
    // position is tested.
    layer->rect = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    const reporttest::Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, nullptr,
        [&](CSRecordArchive& archive) { return layer->storeRecord(archive); });
    std::unique_ptr<CSRecordArchive> reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    ASSERT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
    EXPECT_EQ(tag, DSMapLayer::RecordTag);
    // Value 1, then the first, third, second and fourth values.
    uint16_t first = 0;
    ASSERT_EQ(reader->readWord(first), Status::Ok);
    EXPECT_EQ(first, layer->values[0]);
    const int32_t order[] = {0x11111111, 0x33333333, 0x22222222, 0x44444444};
    for (const int32_t expected : order) {
        int32_t value = 0;
        ASSERT_EQ(reader->readLong(value), Status::Ok);
        EXPECT_EQ(value, expected);
    }
}

TEST(MapInstanceTest, AShortRecordLoadsWithEmptyListsAndDefaultFactors)
{
    DSGeoset* empty = DSGeoset::create();
    // The test holds its own use of the geoset while the writer runs, and gives it back once the
    // bytes exist. The pointer is not used after that.
    empty->addUse();
    const reporttest::Bytes bytes =
        reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) -> uint32_t {
            // Writes by hand an instance record that ends after the fraction, the two origins and
            // one word, with no lists and no factors. The geoset's records still have to follow
            // it, since the load expects them. A status other than zero stops the writer and is
            // passed on.
            if (const uint32_t status = archive.beginRecord(DSMapInstance::InstanceTag, 0x701, 4))
                return status;
            if (const uint32_t status = archive.writeDouble(0.3))
                return status;
            for (const int32_t value : {5, 6})
                if (const uint32_t status = archive.writeLong(value))
                    return status;
            if (const uint32_t status = archive.writeWord(0))
                return status;
            if (const uint32_t status = archive.endRecord())
                return status;
            return empty->storeRecord(archive);
        });
    empty->releaseUse();
    std::unique_ptr<CSRecordArchive> reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    ASSERT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
    DSMapInstance read;
    // Filled with old contents beforehand: the load has to clear the lists and set both factors to
    // 1.0 itself, not merely leave a new instance's defaults alone.
    read.lists[3] = {CString(u"stale")};
    read.storedFactors = {3.0, 4.0};
    bool ownStyle = true;
    ASSERT_EQ(read.loadRecords(*reader, ownStyle), Status::Ok);
    EXPECT_EQ(read.bandFraction, 0.3);
    EXPECT_EQ(read.originY, 6);
    EXPECT_TRUE(read.lists[3].empty());
    EXPECT_TRUE(read.lists[4].empty());
    EXPECT_EQ(read.storedFactors[0], 1.0);
    EXPECT_EQ(read.storedFactors[1], 1.0);
}

TEST(MapInstanceTest, LayersAreToldApartByTheirKeyTexts)
{
    DSGeoset* geoset = DSGeoset::create();
    geoset->addUse();
    std::unique_ptr<DSMapLayer> first = makeLayer(u"rivers", 1);
    // addLayer takes the layer out of the unique_ptr, so the raw pointer is kept to offer the same
    // object again.
    DSMapLayer* held = first.get();
    ASSERT_EQ(geoset->addLayer(first), 1);
    // The same layer again: nothing happens.
    std::unique_ptr<DSMapLayer> again(held);
    // A result of 0 means the geoset took nothing, so the pointer stays with the caller. For this
    // moment two owners hold one layer, and again must let go without deleting it, or it would be
    // freed twice.
    EXPECT_EQ(geoset->addLayer(again), 0);
    (void)again.release();
    EXPECT_EQ(geoset->getLayerCount(), 1u);
    // Another layer of that key text replaces it.
    std::unique_ptr<DSMapLayer> replacement = makeLayer(u"rivers", 2);
    ASSERT_EQ(geoset->addLayer(replacement), 1);
    ASSERT_EQ(geoset->getLayerCount(), 1u);
    // 21 is the first value for seed 2 (2 * 10 + 0 + 1), which tells the replacement from the old
    // layer, whose first value was 11.
    EXPECT_EQ(geoset->getLayer(0)->values[0], 21);
    std::unique_ptr<DSMapLayer> probe = makeLayer(u"roads", 3);
    EXPECT_EQ(geoset->findLayer(*probe), DSGeoset::NotFound);
    // Removing a layer that has no match returns 0 and leaves the geoset as it was.
    EXPECT_EQ(geoset->removeLayer(*probe), 0);
    // The probe keeps its values of seed 3 and takes only the key text of the stored layer. That
    // is enough to find and remove it, so nothing but the text is compared.
    probe->setKeyText(u"rivers");
    EXPECT_EQ(geoset->findLayer(*probe), 0);
    EXPECT_EQ(geoset->removeLayer(*probe), 1);
    EXPECT_EQ(geoset->getLayerCount(), 0u);
    // An instance shares the geoset by use.
    {
        DSMapInstance instance;
        // The instance adds a use to the test's own, 1 + 1 = 2, and its destructor at the end of
        // the block gives that use back.
        instance.setGeoset(geoset);
        EXPECT_EQ(geoset->getUseCount(), 2);
    }
    EXPECT_EQ(geoset->getUseCount(), 1);
    geoset->releaseUse();
}

// Records an enhanced metafile in memory, as no file name is given. One rectangle is drawn per
// step, so size 40 gives a longer file than size 10. CloseEnhMetaFile ends the device context and
// returns the handle, which then belongs to the caller.
HENHMETAFILE drawing(int32_t size)
{
    const RECT frame{0, 0, size, size};
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    for (int32_t i = 0; i < size; ++i)
        Rectangle(dc, i, i, size, size);
    return CloseEnhMetaFile(dc);
}

TEST(MapInstanceTest, TheCachedDrawingsCountUntilTheyAreReleased)
{
    DSMapInstance instance;
    EXPECT_EQ(instance.getCachedBytes(), 0u);
    HENHMETAFILE first = drawing(10);
    HENHMETAFILE second = drawing(40);
    ENHMETAHEADER header{};
    // Both sizes are read before the handles go to the instance, and each is copied out because
    // the one header is filled twice.
    ASSERT_NE(GetEnhMetaFileHeader(first, sizeof header, &header), 0u);
    const uint32_t firstBytes = header.nBytes;
    ASSERT_NE(GetEnhMetaFileHeader(second, sizeof header, &header), 0u);
    const uint32_t secondBytes = header.nBytes;
    // The second drawing is set first to show the rule: its bytes start to count only when a first
    // drawing is there too.
    instance.setSecondMetafile(second);
    EXPECT_EQ(instance.getCachedBytes(), 0u) << "nothing counts without the first";
    instance.setFirstMetafile(first);
    EXPECT_EQ(instance.getCachedBytes(), firstBytes + secondBytes);
    // The instance has held both handles since they were set, so the test does not delete them
    // itself. After the release both getters give null.
    instance.releaseCache();
    EXPECT_EQ(instance.getCachedBytes(), 0u);
    EXPECT_EQ(instance.getFirstMetafile(), nullptr);
    EXPECT_EQ(instance.getSecondMetafile(), nullptr);
}

TEST(MapInstanceTest, ANewInstanceAnswersWithoutDividingByZero)
{
    DSMapInstance instance;
    // Starts at -1, so the zeros expected below prove that both outputs were written even though
    // there is no size to divide by.
    double x = -1;
    double y = -1;
    ASSERT_EQ(instance.getRelativePoint(&x, &y), S_OK);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    // A view of its own size places the point by it.
    instance.viewRect = {0, 0, 200, 100};
    // 50 of a width of 200 and 25 of a height of 100 both give 0.25, so each coordinate is divided
    // by its own side.
    instance.getGeoset()->pointX = 50;
    instance.getGeoset()->pointY = 25;
    ASSERT_EQ(instance.getRelativePoint(&x, &y), S_OK);
    EXPECT_EQ(x, 0.25);
    EXPECT_EQ(y, 0.25);
    // A map rectangle of no size zooms to the least.
    const RECT none{10, 10, 10, 10};
    const RECT target{0, 0, 40, 20};
    double zoom = 0;
    POINT centre{};
    ASSERT_EQ(instance.getZoomForRect(nullptr, &none, &target, &zoom, &centre), S_OK);
    EXPECT_EQ(zoom, DSMapInstance::LeastZoom);
    // Otherwise the larger ratio; the band takes its share of the width.
    const RECT map{0, 0, 100, 100};
    const RECT half{20, 30, 70, 50};
    // The part is 50 wide and 20 high in a map of 100 by 100. The ratios are 0.5 and 0.2, and the
    // larger one is the zoom. The centre is the middle of the part: (20 + 70) / 2 = 45 and (30 +
    // 50) / 2 = 40.
    ASSERT_EQ(instance.getZoomForRect(nullptr, &map, &half, &zoom, &centre), S_OK);
    EXPECT_EQ(zoom, 0.5);
    EXPECT_EQ(centre.x, 45);
    EXPECT_EQ(centre.y, 40);
    POINT offset{};
    // The offset is measured from the rectangle's left and top edges: 25 - 20 = 5 and 31 - 30 = 1.
    ASSERT_EQ(instance.getPointOffset(nullptr, &half, POINT{25, 31}, &offset), S_OK);
    EXPECT_EQ(offset.x, 5);
    EXPECT_EQ(offset.y, 1);
    void* got = nullptr;
    EXPECT_EQ(instance.QueryInterface(IID_IMapKey, &got), S_OK);
    // Compared through the interface type, because an interface pointer need not have the same
    // address as the object behind it.
    EXPECT_EQ(got, static_cast<IMapKey*>(&instance));
    EXPECT_EQ(instance.QueryInterface(IID_IChartKey, &got), E_NOINTERFACE);
    double share = 0;
    ASSERT_EQ(instance.getWidthShare(&share), S_OK);
    EXPECT_EQ(share, 1.0) << "no style shows a band";
}

} // namespace
