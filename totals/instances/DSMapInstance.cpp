/*
 * Keeps the state of one map printing, answers the map control's questions about it, and saves and
 * loads it. The instance registers with a value grid it does not own, owns two cached pictures
 * drawn from that grid, and shares a use-counted geoset. The interface methods report a missing
 * output pointer as E_POINTER and otherwise answer from these parts, with fallbacks when the
 * geoset, style or definition is absent. The two saved forms, tagged records and the plain
 * archive, write the same values in the same order, with the geoset and then the style last.
 */
#include "totals/instances/DSMapInstance.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/gdi/DeviceContext.h"
#include "totals/instances/DSMapRecordValues.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <algorithm>
#include <atomic>
#include <cmath>

IMPLEMENT_DYNAMIC(DSMapInstance, DSObjectInstance)

using namespace mapvalues;

namespace {

// Shared by all instances and null until set. They are atomic so that a swap and a read on
// different threads cannot tear.
std::atomic<DSMapInstanceDefinitionMaker> installedMapDefinitionMaker{nullptr};
std::atomic<DSMapInstanceStyleReader> installedMapStyleReader{nullptr};

uint32_t metafileBytes(HENHMETAFILE metafile)
{
    ENHMETAHEADER header{};
    // GetEnhMetaFileHeader answers 0 on failure, so an unreadable picture counts as no bytes.
    if (!metafile || GetEnhMetaFileHeader(metafile, sizeof header, &header) == 0)
        return 0;
    return header.nBytes;
}

// The handle is taken by reference and cleared, so deleting the same member twice does nothing the
// second time.
void deleteMetafile(HENHMETAFILE& metafile)
{
    if (metafile)
        DeleteEnhMetaFile(metafile);
    metafile = nullptr;
}

uint32_t putList(CSRecordArchive& archive, const std::vector<CString>& list)
{
    // The count is a 16-bit value, so a list of 70000 is written as its first 65535 entries. The
    // loop uses the capped count, which keeps count and entries in step.
    const auto count = static_cast<uint16_t>(std::min<size_t>(list.size(), DSMapInstance::MostListEntries));
    if (const uint32_t status = put(archive, count))
        return status;
    for (uint16_t i = 0; i < count; ++i)
        if (const uint32_t status = put(archive, list[i]))
            return status;
    return Status::Ok;
}

// Serves both archive kinds. The count is checked before the list is sized, so a damaged one
// cannot cause a large allocation: 500 strings need at least 1000 bytes, and with 900 left the
// record is refused. The list's former entries are replaced.
template <typename Archive>
uint32_t getList(Archive& archive, std::vector<CString>& list, uint32_t bytesLeft)
{
    uint16_t count = 0;
    if (const uint32_t status = get(archive, count))
        return status;
    // Each string takes at least its two-byte end.
    if (static_cast<uint32_t>(count) * 2 > bytesLeft)
        return ReportError(Status::InvalidTlvRecord);
    list.assign(count, CString());
    for (CString& text : list)
        if (const uint32_t status = get(archive, text))
            return status;
    return Status::Ok;
}

uint32_t putArchiveList(CSArchive& archive, const std::vector<CString>& list)
{
    const auto count = static_cast<uint16_t>(std::min<size_t>(list.size(), DSMapInstance::MostListEntries));
    if (const uint32_t status = put(archive, count))
        return status;
    for (uint16_t i = 0; i < count; ++i)
        if (const uint32_t status = put(archive, list[i]))
            return status;
    return Status::Ok;
}

} // namespace

// Returns the maker that was installed before, so a caller can put it back.
DSMapInstanceDefinitionMaker SetDSMapInstanceDefinitionMaker(DSMapInstanceDefinitionMaker maker)
{
    return installedMapDefinitionMaker.exchange(maker);
}

DSMapInstanceStyleReader SetDSMapInstanceStyleReader(DSMapInstanceStyleReader reader)
{
    return installedMapStyleReader.exchange(reader);
}

// If no geoset could be made, the member stays null, which is why the other methods test it before
// use.
DSMapInstance::DSMapInstance()
{
    setGeoset(DSGeoset::create());
}

DSMapInstance::~DSMapInstance()
{
    // Leaving the grid's dependants comes first, so the grid cannot notify an instance that is
    // being destroyed. With no grid set this call deletes no pictures, hence the two explicit
    // deletions after it.
    setValueGrid(nullptr);
    deleteMetafile(m_firstMetafile);
    deleteMetafile(m_secondMetafile);
    setGeoset(nullptr);
    releaseOwnStyle();
}

DSMapInstance::StyleReader DSMapInstance::getStyleReader() const
{
    return installedMapStyleReader.load();
}

DSMapInstance::DefinitionMaker DSMapInstance::getDefinitionMaker() const
{
    return installedMapDefinitionMaker.load();
}

HRESULT DSMapInstance::getMapStyle(IMapStyle** style)
{
    if (!style)
        return E_POINTER;
    // The reference added by takeInterface belongs to the caller. A map without settings answers
    // null and still succeeds.
    DSMapInstanceStyle* settings = getMapSettings();
    *style = settings ? settings->takeInterface() : nullptr;
    return S_OK;
}

HRESULT DSMapInstance::getViewFactor(double* factor)
{
    if (!factor)
        return E_POINTER;
    *factor = viewFactor;
    return S_OK;
}

HRESULT DSMapInstance::getBandFraction(double* fraction)
{
    if (!fraction)
        return E_POINTER;
    *fraction = bandFraction;
    return S_OK;
}

HRESULT DSMapInstance::getTitle(BSTR* title)
{
    if (!title)
        return E_POINTER;
    // The caller owns the returned string and frees it with SysFreeString.
    const DSMapInstanceStyle* style = getMapSettings();
    *title = SysAllocString(style ? style->getTitle().GetString() : u"");
    return S_OK;
}

// The cast to a signed 16-bit value extends the sign: a stored 0xFFFF is answered as -1, and 1
// stays 1.
HRESULT DSMapInstance::getViewTaken(int32_t* taken)
{
    if (!taken)
        return E_POINTER;
    *taken = static_cast<int16_t>(viewTaken);
    return S_OK;
}

HRESULT DSMapInstance::getSixthListCount(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<int32_t>(lists[5].size());
    return S_OK;
}

double DSMapInstance::getWidthShare() const
{
    const DSMapInstanceStyle* style = getMapSettings();
    // With a band shown and the default fraction of 0.25 the map takes 0.75 of the width; without
    // a band, or without a style, it takes all of it.
    return style && style->showsBand() ? 1.0 - bandFraction : 1.0;
}

HRESULT DSMapInstance::getWidthShare(double* share)
{
    if (!share)
        return E_POINTER;
    *share = getWidthShare();
    return S_OK;
}

HRESULT DSMapInstance::getWrapperValue(int32_t* value)
{
    if (!value)
        return E_POINTER;
    *value = static_cast<int16_t>(wrapperWord);
    return S_OK;
}

HRESULT DSMapInstance::getSecondViewValue(double* value)
{
    if (!value)
        return E_POINTER;
    *value = secondValue;
    return S_OK;
}

HRESULT DSMapInstance::getZoom(double* zoom)
{
    if (!zoom)
        return E_POINTER;
    *zoom = m_geoset ? m_geoset->zoom : 0.0;
    return S_OK;
}

HRESULT DSMapInstance::getPointOffset(HDC dc, const RECT* mapRect, POINT point, POINT* offset)
{
    if (!mapRect || !offset)
        return E_POINTER;
    // The subtraction is done in device units when there is a device context. Without one the
    // coordinates are used as given: a map left of 100 and a point at 130 give 30.
    POINT points[3] = {{mapRect->left, mapRect->top}, {mapRect->right, mapRect->bottom}, point};
    if (dc)
        LPtoDP(dc, points, 3);
    POINT result{points[2].x - points[0].x, points[2].y - points[0].y};
    if (dc)
        DPtoLP(dc, &result, 1);
    *offset = result;
    return S_OK;
}

// The zoom is the larger of the target's shares of the map's width and height. With a map 400 by
// 200 at the origin, a width share of 0.75 and a target 150 by 50, across is 150 / 300 = 0.5 and
// down is 50 / 200 = 0.25, so the zoom is 0.5.
HRESULT DSMapInstance::getZoomForRect(HDC dc, const RECT* mapRect, const RECT* target, double* zoom, POINT* centre)
{
    if (!mapRect || !target || !zoom || !centre)
        return E_POINTER;
    POINT points[4] = {{mapRect->left, mapRect->top}, {mapRect->right, mapRect->bottom}, {target->left, target->top},
        {target->right, target->bottom}};
    if (dc)
        LPtoDP(dc, points, 4);
    // Only the width is reduced, as the band stands beside the map and takes none of its height.
    const double share = getWidthShare();
    // A map of no width or height zooms to nothing smaller than the least.
    const double mapWidth = std::trunc(share * (points[1].x - points[0].x));
    const double mapHeight = points[1].y - points[0].y;
    const double across = mapWidth != 0 ? (points[3].x - points[2].x) / mapWidth : 0.0;
    const double down = mapHeight != 0 ? (points[3].y - points[2].y) / mapHeight : 0.0;
    *zoom = std::max({across, down, LeastZoom});
    // The centre is measured from the map's top left corner: a target from 100 to 250 in a map
    // starting at 0 has its middle at 175.
    POINT middle{((points[3].x - points[0].x) + (points[2].x - points[0].x)) / 2,
        ((points[3].y - points[0].y) + (points[2].y - points[0].y)) / 2};
    if (dc)
        DPtoLP(dc, &middle, 1);
    *centre = middle;
    return S_OK;
}

// Answers 0 as well when the instance has no definition.
HRESULT DSMapInstance::usesGroupConditionOrOlap(int32_t* uses)
{
    if (!uses)
        return E_POINTER;
    *uses = m_definition && (m_definition->usesGroupCondition() || m_definition->isOlapKind()) ? 1 : 0;
    return S_OK;
}

HRESULT DSMapInstance::getRelativePoint(double* x, double* y)
{
    if (!x || !y)
        return E_POINTER;
    // A view of no width or height places the point at its origin.
    const double width = static_cast<double>(viewRect.right) - viewRect.left;
    // Widening to double before subtracting avoids integer overflow for extreme rectangles. As an
    // example of the result, a point at 150 with an origin of 50 in a view 200 wide gives 0.5.
    const double height = static_cast<double>(viewRect.bottom) - viewRect.top;
    const double pointX = m_geoset ? m_geoset->pointX : 0;
    const double pointY = m_geoset ? m_geoset->pointY : 0;
    *x = width != 0 ? (pointX - originX) / width : 0.0;
    *y = height != 0 ? (pointY - originY) / height : 0.0;
    return S_OK;
}

void DSMapInstance::setValueGrid(DSMapValueGrid* grid)
{
    // Removed even when the same grid is set again; the registration at the end restores it, so
    // the instance is never listed twice through this method.
    if (m_grid)
        m_grid->removeDependent(this);
    // The pictures show the old grid's values and would be out of date with another. Setting the
    // same grid keeps them.
    if (grid != m_grid) {
        deleteMetafile(m_firstMetafile);
        deleteMetafile(m_secondMetafile);
    }
    m_grid = grid;
    if (m_grid)
        m_grid->addDependent(this);
}

// The instance takes ownership of the handle. Passing the one already held must not delete it,
// hence the comparison; passing null just drops the picture.
void DSMapInstance::setFirstMetafile(HENHMETAFILE metafile)
{
    if (metafile != m_firstMetafile)
        deleteMetafile(m_firstMetafile);
    m_firstMetafile = metafile;
}

void DSMapInstance::setSecondMetafile(HENHMETAFILE metafile)
{
    if (metafile != m_secondMetafile)
        deleteMetafile(m_secondMetafile);
    m_secondMetafile = metafile;
}

void DSMapInstance::setGeoset(DSGeoset* geoset)
{
    if (geoset == m_geoset)
        return;
    // The new geoset gains its use before the old one loses its own, so releasing the old one
    // cannot take the new one with it.
    if (geoset)
        geoset->addUse();
    if (m_geoset)
        m_geoset->releaseUse();
    m_geoset = geoset;
}

uint32_t DSMapInstance::getCachedBytes() const
{
    // The first picture decides whether there is a cache at all: without it the second is not
    // counted.
    if (!m_firstMetafile)
        return 0;
    return metafileBytes(m_firstMetafile) + metafileBytes(m_secondMetafile);
}

// Only the pictures go; the grid, geoset and style stay, so the map can be drawn again from them.
void DSMapInstance::releaseCache()
{
    deleteMetafile(m_firstMetafile);
    deleteMetafile(m_secondMetafile);
}

uint32_t DSMapInstance::storeRecords(CSRecordArchive& archive)
{
    if (const uint32_t status = archive.beginRecord(InstanceTag, RecordVersion, 4))
        return status;
    // The flag is written here, ahead of the geoset, because the style follows later and the
    // reader must know whether to expect it. Only a style of the instance's own is saved.
    if (const uint32_t status =
            putAll(archive, bandFraction, originX, originY, static_cast<uint16_t>(m_ownStyle ? 1 : 0)))
        return status;
    if (const uint32_t status = putList(archive, lists[3]))
        return status;
    if (const uint32_t status = putList(archive, lists[4]))
        return status;
    if (const uint32_t status = putAll(archive, storedFactors[0], storedFactors[1]))
        return status;
    if (const uint32_t status = archive.endRecord())
        return status;
    if (m_geoset)
        if (const uint32_t status = m_geoset->storeRecord(archive))
            return status;
    return m_ownStyle ? m_ownStyle->store(archive) : Status::Ok;
}

// Expects record 70 to be open already. The style is not read here; the caller learns through
// `ownStyle` whether one comes next.
uint32_t DSMapInstance::loadRecords(CSRecordArchive& archive, bool& ownStyle)
{
    ownStyle = false;
    uint16_t hasStyle = 0;
    if (const uint32_t status = getAll(archive, bandFraction, originX, originY, hasStyle))
        return status;
    ownStyle = hasStyle != 0;
    // Older records end before the lists, or before the factors.
    lists[3].clear();
    lists[4].clear();
    storedFactors = {1.0, 1.0};
    // The defaults set above stand for whatever a shorter record leaves out. The two lists come as
    // a pair, so once any bytes remain both are read.
    if (archive.bytesLeftInRecord() > 0) {
        if (const uint32_t status = getList(archive, lists[3], archive.bytesLeftInRecord()))
            return status;
        if (const uint32_t status = getList(archive, lists[4], archive.bytesLeftInRecord()))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0)
        if (const uint32_t status = getAll(archive, storedFactors[0], storedFactors[1]))
            return status;
    if (const uint32_t status = archive.endRecordRead())
        return status;
    // The geoset is read into a new object, so a failed read leaves the one in use as it was.
    DSGeoset* geoset = DSGeoset::create();
    if (!geoset)
        return ReportError(Status::MemoryFull);
    geoset->addUse();
    uint32_t status = ReadNextRecord(archive, DSGeoset::RecordTag);
    if (!status)
        status = geoset->loadRecord(archive);
    if (!status)
        setGeoset(geoset);
    // Drops the use taken above. After success the instance's own use keeps the geoset alive (1,
    // then 2, then 1); after a failure none is left.
    geoset->releaseUse();
    return status;
}

// Unlike the record form, this one has no tags or lengths around the map's values, so any change
// in order here must be matched in loadFromArchive.
uint32_t DSMapInstance::storeToArchive(CSArchive& archive)
{
    if (const uint32_t status = DSObjectInstance::storeToArchive(archive))
        return status;
    if (const uint32_t status =
            putAll(archive, bandFraction, originX, originY, static_cast<uint16_t>(m_ownStyle ? 1 : 0)))
        return status;
    if (const uint32_t status = putArchiveList(archive, lists[3]))
        return status;
    if (const uint32_t status = putArchiveList(archive, lists[4]))
        return status;
    if (const uint32_t status = putAll(archive, storedFactors[0], storedFactors[1]))
        return status;
    if (m_geoset)
        if (const uint32_t status = m_geoset->storeToArchive(archive))
            return status;
    return m_ownStyle ? m_ownStyle->storeToArchive(archive) : Status::Ok;
}

uint32_t DSMapInstance::loadFromArchive(CSArchive& archive, const CSObject& reportObject,
    DSAnalysisInstanceHost& host)
{
    if (const uint32_t status = DSObjectInstance::loadFromArchive(archive, reportObject, host))
        return status;
    // Made before the rest because the definition is what can read a style from this kind of
    // archive, and the style comes last.
    makeDefinition(reportObject);
    uint16_t ownStyle = 0;
    if (const uint32_t status = getAll(archive, bandFraction, originX, originY, ownStyle))
        return status;
    // This archive gives no remaining length to check against. With the largest limit the size
    // test passes for every count, as 65535 strings need only 131070 bytes.
    if (const uint32_t status = getList(archive, lists[3], UINT32_MAX))
        return status;
    if (const uint32_t status = getList(archive, lists[4], UINT32_MAX))
        return status;
    if (const uint32_t status = getAll(archive, storedFactors[0], storedFactors[1]))
        return status;
    // Here the existing geoset is filled in place, so an error partway can leave it partly
    // changed.
    if (m_geoset)
        if (const uint32_t status = m_geoset->loadFromArchive(archive))
            return status;
    // The flag was read near the start, but the style's data lies behind the geoset's, so it is
    // used only now.
    return loadOwnStyleFromArchive(archive, ownStyle != 0);
}
