#include "chartbridge/map/DSMapXControl.h"

#include "engines/mapcontrol/MCControl.h"
#include "foundation/drawing/CSPort.h"
#include "platform/com/Bstr.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Regions.h"
#include "platform/mfc/CDC.h"
#include "report/datasources/IDSValueGrid.h"

#include <cmath>

namespace {

constexpr uint32_t MemoryFull = 14594;
constexpr uint32_t NotSupported = 14596;
constexpr int32_t SampleInset = 3;

// Hundredths of a millimetre in the context's logical units.
int32_t fromHimetric(HDC dc, int32_t value, int index)
{
    const int32_t dpi = dc ? GetDeviceCaps(dc, index) : 96;
    return static_cast<int32_t>(std::lround(value * static_cast<double>(dpi > 0 ? dpi : 96) / 2540.0));
}

CString rowLabel(IDSValueGrid* grid, int32_t row)
{
    BSTR label = nullptr;
    if (!grid || grid->getRowLabel(row, &label) != S_OK)
        return CString();
    CString text(label ? label : u"");
    SysFreeString(label);
    return text;
}

int32_t rowCount(IDSValueGrid* grid)
{
    int32_t count = 0;
    if (!grid || grid->getNumberOfRows(&count) != S_OK)
        return 0;
    return count;
}

} // namespace

// The control's events, taken by member number as the engine invokes them.
class DSMapXControl::EventSink : public IDispatch {
public:
    explicit EventSink(DSMapXControl& owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counted, but owned by the control.
    ULONG AddRef() override { return ++m_count; }
    ULONG Release() override { return m_count ? --m_count : 0; }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) override
    {
        if (!parameters)
            return DISP_E_BADPARAMCOUNT;
        // The arguments arrive last first.
        const auto argument = [&](UINT n) -> VARIANT& { return parameters->rgvarg[parameters->cArgs - 1 - n]; };
        switch (member) {
        case 4:
            if (parameters->cArgs != 5 || argument(3).vt != (VT_BYREF | VT_VARIANT)
                || argument(4).vt != (VT_BYREF | VT_BOOL))
                return DISP_E_TYPEMISMATCH;
            m_owner.onRequestData(CString(mapcontrol::VariantText(&argument(0))),
                static_cast<int32_t>(mapcontrol::VariantNumber(&argument(1))),
                static_cast<int16_t>(mapcontrol::VariantNumber(&argument(2))), argument(3).pvarVal,
                argument(4).pboolVal);
            return S_OK;
        case 5:
            if (parameters->cArgs != 3 || argument(2).vt != (VT_BYREF | VT_BSTR))
                return DISP_E_TYPEMISMATCH;
            m_owner.onDataMismatch(CString(mapcontrol::VariantText(&argument(0))),
                static_cast<int32_t>(mapcontrol::VariantNumber(&argument(1))), argument(2).pbstrVal);
            return S_OK;
        case 14:
            if (parameters->cArgs != 5 || argument(3).vt != (VT_BYREF | VT_I2) || argument(4).vt != (VT_BYREF | VT_BOOL))
                return DISP_E_TYPEMISMATCH;
            m_owner.onResolveDataBind(static_cast<int16_t>(mapcontrol::VariantNumber(&argument(0))),
                static_cast<int16_t>(mapcontrol::VariantNumber(&argument(1))), argument(2), argument(3).piVal,
                argument(4).pboolVal);
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }
    virtual ~EventSink() = default;

private:
    DSMapXControl& m_owner;
    ULONG m_count = 0;
};

DSMapControlBase::~DSMapControlBase()
{
    if (m_samplePicture)
        DeleteEnhMetaFile(m_samplePicture);
}

DSMapXControl::DSMapXControl() : m_events(new EventSink(*this)) {}

DSMapXControl::~DSMapXControl()
{
    m_control.AdviseEvents(nullptr);
    m_dataset.release();
    m_layer.release();
    m_theme.release();
    m_coordSys.release();
    m_control.release();
    delete m_events;
}

bool DSMapXControl::isMapComponentInstalled()
{
    IDispatch* probe = nullptr;
    if (mapcontrol::CreateMapObject(mapcontrol::CLSID_MapControl, &probe) != S_OK || !probe)
        return false;
    probe->Release();
    mapcontrol::MCGeosetSource source;
    mapcontrol::MCGeoset sample;
    return source.load(u"Sample.gst", sample) == mapcontrol::GeosetStatus::Ok && !sample.regions().empty();
}

uint32_t DSMapXControl::createControl()
{
    if (!isMapComponentInstalled())
        return MemoryFull;
    try {
        createDefaultCoordSys();
    } catch (const MapXException&) {
        // The control is made all the same.
    }
    m_controlRect = RECT{0, 0, DefaultViewSize, DefaultViewSize};
    if (m_control.Create(DefaultViewSize, DefaultViewSize) != 0)
        return MemoryFull;
    m_control.AdviseEvents(m_events);
    try {
        removeAllLayers();
        m_control.SetRedrawFlag(false);
        m_control.SetMode(1001);
        renderSamplePicture();
    } catch (const MapXException&) {
        // A control that cannot print its sample still draws maps.
    }
    return 0;
}

void DSMapXControl::createDefaultCoordSys()
{
    if (!m_coordSys.createDispatch(mapcontrol::CLSID_MapCoordSys))
        return;
    CMapXRectangle bounds;
    CMapXAffineTransform transform;
    CMapXDatum datum;
    if (!bounds.createDispatch(mapcontrol::CLSID_MapRectangle)
        || !transform.createDispatch(mapcontrol::CLSID_MapAffineTransform)
        || !datum.createDispatch(mapcontrol::CLSID_MapDatum))
        return;
    bounds.Set(-10, -10, 10, 10);
    transform.Set(7, {1, 0, 0, 0, 1, 0});
    datum.Set(0, {0, 0, 0, 0, 0, 0, 0, 0});
    const VARIANT parameters[9] = {MapXMissing(), MapXMissing(), MapXMissing(), MapXMissing(), MapXMissing(),
        MapXMissing(), MapXMissing(), MapXMissing(), MapXMissing()};
    // The datum made here is not handed over: the system keeps its own.
    m_coordSys.Set(0, MapXMissing(), MapXNumber(VT_I2, 7), parameters, MapXObject(bounds.dispatch()),
        MapXObject(transform.dispatch()));
}

void DSMapXControl::renderSamplePicture()
{
    m_control.SetGeoSet(u"Sample.gst");
    m_control.SetTitleText(CString());
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!dc)
        return;
    m_control.PrintMap(dc, 0, 0, fromHimetric(dc, SampleWidth, LOGPIXELSX), fromHimetric(dc, SampleHeight, LOGPIXELSY));
    HENHMETAFILE picture = CloseEnhMetaFile(dc);
    if (m_samplePicture)
        DeleteEnhMetaFile(m_samplePicture);
    m_samplePicture = picture;
}

void DSMapXControl::removeAllLayers()
{
    try {
        m_control.GetLayers().RemoveAll();
    } catch (const MapXException&) {
        // An empty collection is what was asked for either way.
    }
}

void DSMapXControl::setControlSize(int32_t width, int32_t height)
{
    m_controlRect = RECT{0, 0, width, height};
    m_control.MoveWindow(width, height);
}

uint32_t DSMapXControl::prepareMap(DSMapInstance* instance, int16_t layersOnly)
{
    if (!instance) {
        m_currentInstance = nullptr;
        return 0;
    }
    m_renderNeeded = layersOnly ? 0 : 1;
    m_builtLayersOnly = layersOnly;
    m_currentInstance = instance;
    setControlSize(DefaultViewSize, DefaultViewSize);
    return 0;
}

bool DSMapXControl::objectPointToMap(POINT point, const RECT& objectRect, double& x, double& y)
{
    const double objectWidth = objectRect.right - objectRect.left;
    const double objectHeight = objectRect.bottom - objectRect.top;
    const double controlWidth = m_controlRect.right - m_controlRect.left;
    const double controlHeight = m_controlRect.bottom - m_controlRect.top;
    if (objectWidth <= 0 || objectHeight <= 0 || controlWidth <= 0 || controlHeight <= 0)
        return false;
    const double aspect = controlWidth / controlHeight;
    double scale = 0;
    double offsetX = 0;
    double offsetY = 0;
    if (objectWidth / objectHeight < aspect) {
        scale = controlHeight / objectHeight;
        offsetX = std::trunc((controlWidth - objectWidth * scale) / 2);
    } else {
        scale = controlWidth / objectWidth;
        offsetY = std::trunc((controlHeight - objectHeight * scale) / 2);
    }
    auto screenX = static_cast<float>(point.x * scale + offsetX);
    auto screenY = static_cast<float>(point.y * scale + offsetY);
    m_control.ConvertCoord(screenX, screenY, x, y, 1);
    return true;
}

int16_t DSMapXControl::hitTestRegion(int32_t x, int32_t y, const RECT& objectRect, CString& text)
{
    try {
        const CMapXLayer layer = m_layer;
        if (layer.empty())
            return 0;
        double mapX = 0;
        double mapY = 0;
        if (!objectPointToMap(POINT{x - objectRect.left, y - objectRect.top}, objectRect, mapX, mapY))
            return 0;
        CMapXPoint point;
        if (!point.createDispatch(mapcontrol::CLSID_MapPoint))
            return 0;
        point.Set(mapX, mapY);
        CMapXFeatures found = layer.SearchAtPoint(point);
        if (found.GetCount() == 0)
            return 0;
        text = found.Item(1).GetKeyValue();
        return 1;
    } catch (const MapXException&) {
        return 0;
    }
}

int16_t DSMapXControl::getTooltipText(int32_t x, int32_t y, const RECT& objectRect, CString& text)
{
    // No map is shown without an instance: no region answers.
    if (!m_currentInstance)
        return 0;
    return hitTestRegion(x, y, objectRect, text);
}

void DSMapXControl::drawMapAndLegend(CSPort& port, const RECT& rect, DSMapInstance* instance)
{
    static_cast<void>(instance);
    // Until a map of report data is built the control shows its sample.
    CDC* dc = port.getDC();
    if (!dc || !m_samplePicture)
        return;
    const RECT mapped = port.mapRect(rect, false);
    const RECT inset{mapped.left + SampleInset, mapped.top + SampleInset, mapped.right - SampleInset,
        mapped.bottom - SampleInset};
    const int32_t saved = SaveDC(dc->GetSafeHdc());
    IntersectClipRect(dc->GetSafeHdc(), mapped.left, mapped.top, mapped.right, mapped.bottom);
    PlayEnhMetaFile(dc->GetSafeHdc(), m_samplePicture, &inset);
    RestoreDC(dc->GetSafeHdc(), saved);
}

void DSMapXControl::drawMapPicture(CSPort&, const RECT&, DSMapInstance*)
{
    // The map picture is an instance's; none is drawn without one.
}

void DSMapXControl::drawLegendPicture(CSPort&, const RECT&, DSMapInstance*)
{
    // The legend picture is an instance's; none is drawn without one.
}

void DSMapXControl::renderPictures(int32_t width, int32_t height)
{
    if (!m_currentGrid)
        return;
    renderMapPicture(width, height);
    renderLegendPicture(width, height);
}

void DSMapXControl::renderMapPicture(int32_t, int32_t)
{
    // Pictures are kept by the map instance that is shown.
}

void DSMapXControl::renderLegendPicture(int32_t, int32_t)
{
    // Pictures are kept by the map instance that is shown.
}

void DSMapXControl::panBy(POINT point, const RECT& objectRect)
{
    try {
        double fromX = 0, fromY = 0, toX = 0, toY = 0;
        if (!objectPointToMap(point, objectRect, toX, toY) || !objectPointToMap(POINT{0, 0}, objectRect, fromX, fromY))
            return;
        const double dx = std::trunc(toX) - std::trunc(fromX);
        const double dy = std::trunc(toY) - std::trunc(fromY);
        m_control.ZoomTo(m_control.GetZoom(), m_control.GetCenterX() - dx, m_control.GetCenterY() - dy);
    } catch (const MapXException&) {
        // The view stays as it was.
    }
}

void DSMapXControl::zoomAt(POINT point, const RECT& objectRect, double factor)
{
    if (factor == 0)
        return;
    try {
        double x = 0;
        double y = 0;
        if (!objectPointToMap(point, objectRect, x, y))
            return;
        m_control.ZoomTo(m_control.GetZoom() / factor, x, y);
    } catch (const MapXException&) {
        // The view stays as it was.
    }
}

void DSMapXControl::restoreView()
{
    // The stored view is a shown instance's geoset's; without one the
    // control keeps its own.
}

void DSMapXControl::writeCoordSys(const DSMapCoordinateSystem& record, CMapXCoordSys& system)
{
    CMapXAffineTransform transform;
    CMapXDatum datum;
    CMapXRectangle bounds;
    if (!transform.createDispatch(mapcontrol::CLSID_MapAffineTransform)
        || !datum.createDispatch(mapcontrol::CLSID_MapDatum) || !bounds.createDispatch(mapcontrol::CLSID_MapRectangle))
        return;
    transform.Set(record.transformUnits, record.transform);
    datum.Set(record.ellipsoid, record.datum);
    bounds.Set(record.bounds[0], record.bounds[1], record.bounds[2], record.bounds[3]);
    VARIANT parameters[9];
    for (int32_t n = 0; n < 9; ++n)
        parameters[n] = MapXNumber(VT_R8, record.parameters[n]);
    system.Set(record.type, MapXObject(datum.dispatch()), MapXNumber(VT_R8, record.units), parameters,
        MapXObject(bounds.dispatch()), MapXObject(transform.dispatch()));
}

void DSMapXControl::readCoordSys(DSMapCoordinateSystem& record, const CMapXCoordSys& system)
{
    const CMapXAffineTransform transform = system.GetAffineTransform();
    record.transformUnits = transform.GetUnits();
    for (int32_t n = 0; n < 6; ++n)
        record.transform[n] = transform.GetCoefficient(n + 1);
    const CMapXDatum datum = system.GetDatum();
    record.ellipsoid = datum.GetEllipsoid();
    for (int32_t n = 0; n < 8; ++n)
        record.datum[n] = datum.GetParameter(n + 1);
    const CMapXRectangle bounds = system.GetBounds();
    record.bounds[0] = static_cast<int32_t>(bounds.GetXMin());
    record.bounds[1] = static_cast<int32_t>(bounds.GetYMin());
    record.bounds[2] = static_cast<int32_t>(bounds.GetXMax());
    record.bounds[3] = static_cast<int32_t>(bounds.GetYMax());
    record.type = system.GetType();
    record.units = system.GetUnits();
    for (int32_t n = 0; n < 9; ++n)
        record.parameters[n] = system.GetParameter(n + 1);
}

uint32_t DSMapXControl::applyCoordinateSystem()
{
    try {
        CMapXCoordSys system;
        if (!system.createDispatch(mapcontrol::CLSID_MapCoordSys))
            return 0;
        writeCoordSys(DSMapCoordinateSystem(), system);
        m_control.SetDisplayCoordSys(system);
    } catch (const MapXException&) {
        // The control keeps the system it had.
    }
    return 0;
}

uint32_t DSMapXControl::reloadLayers()
{
    if (!m_currentGrid) {
        m_reloadPending = 1;
        return 0;
    }
    removeAllLayers();
    return 0;
}

uint32_t DSMapXControl::exportPicture(const CString&, int32_t, int32_t)
{
    return NotSupported;
}

void DSMapXControl::pickCoordinateSystem(DSMapCoordinateSystem& record, bool& chosen)
{
    chosen = false;
    try {
        CMapXCoordSys system = m_control.GetDisplayCoordSys();
        chosen = system.PickCoordSys();
        if (chosen) {
            readCoordSys(record, system);
            m_control.SetDisplayCoordSys(system);
        }
    } catch (const MapXException&) {
        chosen = false;
    }
}

uint32_t DSMapXControl::showThemeDialogs()
{
    try {
        const CMapXDataset dataset = m_dataset;
        CMapXTheme theme;
        theme.attach(dataset.GetThemes().Item(1));
        static_cast<void>(theme.ThemeDlg());
        static_cast<void>(theme.GetLegend().ShowDialog());
        return 0;
    } catch (const MapXException&) {
        return NotSupported;
    }
}

// ---- the events ----

void DSMapXControl::onRequestData(const CString&, int32_t row, int16_t field, VARIANT* value, VARIANT_BOOL* done)
{
    IDSValueGrid* grid = m_currentGrid;
    if (row < 1 || row > rowCount(grid)) {
        *done = VARIANT_TRUE;
        return;
    }
    VariantClear(value);
    if (field == 1) {
        value->vt = VT_BSTR;
        value->bstrVal = SysAllocString(rowLabel(grid, row - 1).GetString());
    } else {
        double number = 0;
        if (grid->getValueAsDouble(row - 1, field - 2, &number) != S_OK)
            number = 0;
        value->vt = VT_R8;
        value->dblVal = number;
    }
    *done = VARIANT_FALSE;
}

void DSMapXControl::onDataMismatch(const CString&, int32_t row, BSTR*)
{
    if (row < 1 || row > rowCount(m_currentGrid))
        return;
    static_cast<void>(m_unmatchedNames.add(rowLabel(m_currentGrid, row - 1)));
}

void DSMapXControl::onResolveDataBind(int16_t, int16_t matchCount, const VARIANT& matches, int16_t* choice,
    VARIANT_BOOL*)
{
    if (matches.vt != VT_DISPATCH || !matches.pdispVal)
        return;
    matches.pdispVal->AddRef();
    const CMapXFindMatches list(matches.pdispVal);
    try {
        if (m_candidateLayers.getSize() == 0)
            for (int16_t n = 1; n <= matchCount; ++n)
                static_cast<void>(m_candidateLayers.add(list.Item(n).GetName()));
        int32_t bestFirst = -1;
        int32_t bestSecond = -1;
        for (int16_t n = 1; n <= matchCount; ++n) {
            const CMapXFindMatch match = list.Item(n);
            if (!m_preferredLayer.IsEmpty() && match.GetName() == m_preferredLayer) {
                *choice = n;
                return;
            }
            const int32_t first = match.GetScore();
            const int32_t second = match.GetSecondScore();
            if (first > bestFirst || (first == bestFirst && second > bestSecond)) {
                bestFirst = first;
                bestSecond = second;
                *choice = n;
            }
        }
    } catch (const MapXException&) {
        // The engine keeps its own choice.
    }
}
