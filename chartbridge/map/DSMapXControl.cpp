/*
 * Sets up the map engine's control, passes its events on to the owner, and carries coordinate
 * systems between stored records and engine objects. createControl runs the setup: it probes the
 * engine, names the data folders, makes the control, connects the event sink and prints the sample
 * picture. From then on events enter through the sink's Invoke, which checks and unpacks the
 * arguments, and answers travel back through the by-reference ones. The sink lives as long as the
 * control object and has to be disconnected before the engine objects are released.
 */
#include "chartbridge/map/DSMapXControl.h"

#include "chartbridge/map/DSMapUnits.h"
#include "engines/mapcontrol/MCControl.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/module/SystemFolders.h"
#include "platform/com/Bstr.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Regions.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/datasources/IDSValueGrid.h"

#include <cmath>

using namespace dsmap;

// The control's events, taken by member number as the engine invokes them.
class DSMapXControl::EventSink : public IDispatch {
public:
    // Keeps a reference and calls nothing on the owner, which is still being constructed at this
    // point.
    explicit EventSink(DSMapXControl& owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        // Just the two basic interfaces are answered; the events' own interface is not, so events
        // have to come through IDispatch.
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            // COM requires the reference handed out to be counted.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counted, but owned by the control.
    ULONG AddRef() override { return ++m_count; }
    // Reaching zero deletes nothing, and a surplus call stays at 0 instead of wrapping round to a
    // huge count.
    ULONG Release() override { return m_count ? --m_count : 0; }
    // Reports no type information, in keeping with the two refusals below: a caller has to know
    // the member numbers already.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    // Each known event has its argument count and by-reference types tested before the owner is
    // called, so the handlers receive pointers of the type they write to.
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) override
    {
        if (!parameters)
            return DISP_E_BADPARAMCOUNT;
        // The arguments arrive last first.
        const auto argument = [&](UINT n) -> VARIANT& { return parameters->rgvarg[parameters->cArgs - 1 - n]; };
        switch (member) {
        case 4:
            // The count is tested first because the lookups after it would index outside the array
            // with fewer arguments. With five, argument(0) is rgvarg[4] and argument(4) is
            // rgvarg[0].
            if (parameters->cArgs != 5 || argument(3).vt != (VT_BYREF | VT_VARIANT)
                || argument(4).vt != (VT_BYREF | VT_BOOL))
                return DISP_E_TYPEMISMATCH;
            // Inputs are converted from whatever type the variant holds, while the last two
            // arguments go on as pointers, so the handler writes straight into the caller's
            // variables.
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
            // The answer here is a 16-bit choice rather than a variant, and the list of matches
            // goes on unconverted.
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

// Frees the picture made by renderSamplePicture. As the base destructor it runs after the derived
// one, when the engine objects are already released.
DSMapControlBase::~DSMapControlBase()
{
    if (m_samplePicture)
        DeleteEnhMetaFile(m_samplePicture);
}

// The sink is made here but hears nothing until createControl connects it.
DSMapXControl::DSMapXControl() : m_events(new EventSink(*this)) {}

DSMapXControl::~DSMapXControl()
{
    // Disconnecting comes first, so that no event reaches the owner while its members are being
    // released. The objects taken from the control go before the control itself.
    m_control.AdviseEvents(nullptr);
    m_dataset.release();
    m_layer.release();
    m_theme.release();
    m_coordSys.release();
    m_control.release();
    // The sink's Release never deletes it, so this is where it ends.
    delete m_events;
}

// Making the object is not enough: the sample geoset must also load and hold at least one region.
// The probe object is released before the geoset is read.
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

// Folders that are already set are left alone, which makes repeated calls harmless. A folder that
// cannot be found is left out of the list.
void DSMapXControl::installMapDataFolders()
{
    if (!mapcontrol::MapDataFolders().empty())
        return;
    std::vector<std::u16string> folders;
    CString module;
    GetModuleFolder(module);
    // The name is joined without a separator, so this relies on the module folder ending in one;
    // the data folder below gets its slash here.
    if (!module.IsEmpty())
        folders.emplace_back((module + u"mapdata").GetString());
    CString data;
    if (GetSpecialFolder(CSIDL_LOCAL_APPDATA, data))
        folders.emplace_back((data + u"/lumora/mapdata").GetString());
    mapcontrol::SetMapDataFolders(std::move(folders));
}

// Returns 0 once the control exists, and MemoryFull when the engine is missing or the control
// cannot be made. Trouble with the default coordinate system or the sample picture does not count
// as failure.
uint32_t DSMapXControl::createControl()
{
    if (!isMapComponentInstalled())
        return MemoryFull;
    installMapDataFolders();
    try {
        createDefaultCoordSys();
    } catch (const MapXException&) {
        // The control is made all the same.
    }
    // The rectangle has to match the size passed to Create, since it is the record of the
    // control's pixel size.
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

// Makes the default coordinate system with bounds from -10 to 10 both ways. If a helper object
// cannot be made, the system exists but keeps the engine's own values.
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
    // These coefficients are the identity: x and y pass through unchanged. The unit code 7 is the
    // same one given to the system below.
    transform.Set(7, {1, 0, 0, 0, 1, 0});
    datum.Set(0, {0, 0, 0, 0, 0, 0, 0, 0});
    const VARIANT parameters[9] = {MapXMissing(), MapXMissing(), MapXMissing(), MapXMissing(), MapXMissing(),
        MapXMissing(), MapXMissing(), MapXMissing(), MapXMissing()};
    // The datum made here is not handed over: the system keeps its own.
    m_coordSys.Set(0, MapXMissing(), MapXNumber(VT_I2, 7), parameters, MapXObject(bounds.dispatch()),
        MapXObject(transform.dispatch()));
}

// Loads the sample geoset into the control, blanks the title and records the map in a metafile.
void DSMapXControl::renderSamplePicture()
{
    m_control.SetGeoSet(u"Sample.gst");
    m_control.SetTitleText(CString());
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!dc)
        return;
    // The size follows the context's resolution: at 96 dpi, 7000 by 6000 hundredths of a
    // millimetre become 265 by 227 units.
    m_control.PrintMap(dc, 0, 0, himetricToUnits(dc, SampleWidth, LOGPIXELSX), himetricToUnits(dc, SampleHeight, LOGPIXELSY));
    HENHMETAFILE picture = CloseEnhMetaFile(dc);
    // The old picture is freed once the new one is complete, so a failure to open a metafile
    // leaves it in place.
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

// Keeps the stored rectangle and the control's window in step; resizing the window elsewhere would
// leave the rectangle out of date.
void DSMapXControl::setControlSize(int32_t width, int32_t height)
{
    m_controlRect = RECT{0, 0, width, height};
    m_control.MoveWindow(width, height);
}

// The three helper objects are made before the system is touched, so if one fails the system stays
// as it was.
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
    // Unlike the default system, this one is given its datum, from the record's ellipsoid and
    // eight values.
    system.Set(record.type, MapXObject(datum.dispatch()), MapXNumber(VT_R8, record.units), parameters,
        MapXObject(bounds.dispatch()), MapXObject(transform.dispatch()));
}

// The reverse of writeCoordSys. The engine counts coefficients and parameters from 1 and the
// record from 0, hence the n + 1 in the loops.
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
    // Bounds are cut to whole numbers towards zero: 10.7 is kept as 10 and -10.7 as -10.
    record.bounds[0] = static_cast<int32_t>(bounds.GetXMin());
    record.bounds[1] = static_cast<int32_t>(bounds.GetYMin());
    record.bounds[2] = static_cast<int32_t>(bounds.GetXMax());
    record.bounds[3] = static_cast<int32_t>(bounds.GetYMax());
    record.type = system.GetType();
    record.units = system.GetUnits();
    for (int32_t n = 0; n < 9; ++n)
        record.parameters[n] = system.GetParameter(n + 1);
}

uint32_t DSMapXControl::exportPicture(const CString&, int32_t, int32_t)
{
    return NotSupported;
}

// Lets the user pick a system, starting from the one on display. When one is picked, it goes into
// the record and back to the control.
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
        // The pick may already have set this to true before a later call threw, so it is taken
        // back.
        chosen = false;
    }
}
