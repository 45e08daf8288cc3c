/*
 * Drives DSMapXControl and DSMapBridge over the engine's sample map and checks what they report,
 * deliver and draw. The MapControl tests start from a freshly created control: one hands it a
 * value grid and reads the figures back through a new dataset, another draws into a memory bitmap
 * and reads single pixels. The MapBridgeTest tests work with the application object, whose map
 * hooks are emptied before a test and put back afterwards, so the bridge has to be installed or
 * built by the test itself. Out parameters are often preset, to show whether a call overwrites
 * them or leaves them alone.
 */
#include "chartbridge/map/DSMapBridge.h"
#include "chartbridge/map/DSMapXControl.h"
#include "engines/mapcontrol/MCControl.h"
#include "engines/mapcontrol/MCMapDraw.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/module/PEApp.h"
#include "platform/com/Bstr.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/datasources/IDSValueGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A value grid of named rows and one column of values.
class RowGrid : public IDSValueGrid {
public:
    RowGrid(std::vector<std::u16string> names, std::vector<double> values)
        : m_names(std::move(names)), m_values(std::move(values))
    {
    }
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The count is constant because the grid lives on the test's stack; no release may delete it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT getNumberOfRows(int32_t* count) override
    {
        *count = static_cast<int32_t>(m_names.size());
        return S_OK;
    }
    HRESULT getNumberOfColumns(int32_t* count) override
    {
        *count = 1;
        return S_OK;
    }
    // Rows count from 0 here, while the control asks for them from 1. The label is a fresh BSTR
    // that the caller has to free, and a row past the end throws from at() instead of returning an
    // error code.
    HRESULT getRowLabel(int32_t row, BSTR* label) override
    {
        *label = SysAllocString(m_names.at(static_cast<size_t>(row)).c_str());
        return S_OK;
    }
    HRESULT setRowLabel(int32_t, const OLECHAR*) override { return E_NOTIMPL; }
    HRESULT getColumnLabel(int32_t, BSTR* label) override
    {
        *label = SysAllocString(u"Sum");
        return S_OK;
    }
    HRESULT getValue(int32_t row, int32_t column, VARIANT* value) override
    {
        // Initialised before the column is checked, so a refused request still leaves an empty
        // variant that can be cleared.
        VariantInit(value);
        if (column != 0)
            return E_INVALIDARG;
        value->vt = VT_R8;
        value->dblVal = m_values.at(static_cast<size_t>(row));
        return S_OK;
    }
    HRESULT getValueAsDouble(int32_t row, int32_t column, double* value) override
    {
        // Unlike getValue, a refused column leaves the caller's number as it was.
        if (column != 0)
            return E_INVALIDARG;
        *value = m_values.at(static_cast<size_t>(row));
        return S_OK;
    }
    HRESULT getLabelIndex(uint16_t, int32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT getLabelText(int32_t, int32_t, int32_t, BSTR*) override { return E_NOTIMPL; }
    HRESULT destroy(int32_t) override { return S_OK; }

private:
    // Parallel to m_values: index r holds the name and the value of the same row, so both vectors
    // need the same length.
    std::vector<std::u16string> m_names;
    std::vector<double> m_values;
};

class MapControl : public ::testing::Test {
public:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a created
    // control.
    void SetUp() override { ASSERT_EQ(control.createControl(), 0u); }
    DSMapXControl control;
};

TEST_F(MapControl, TheControlStartsWithItsSampleInAHiddenView)
{
    EXPECT_TRUE(DSMapXControl::isMapComponentInstalled());
    EXPECT_EQ(control.controlRect(), (RECT{0, 0, 600, 600}));
    EXPECT_NE(control.getSamplePicture(), nullptr);
    CMapXLayers layers = control.control().GetLayers();
    ASSERT_EQ(layers.GetCount(), 1);
    EXPECT_EQ(layers.Item(1).GetName(), CString(u"Sample"));
    EXPECT_EQ(layers.Item(1).AllFeatures().GetCount(), 12);
    EXPECT_EQ(control.isMapControlReady(), 1);
    EXPECT_EQ(control.exportPicture(u"out.emf", 10, 10), 14596u);
    // Four different numbers, so that a write to any side would show. With no map instance the
    // layout call must leave them alone.
    RECT untouched{1, 2, 3, 4};
    CSPort port;
    control.getLayoutRect(port, RECT{0, 0, 10, 10}, untouched, nullptr);
    EXPECT_EQ(untouched, (RECT{1, 2, 3, 4}));
    // Starts as true because the call has to clear it; a false start would prove nothing.
    bool chosen = true;
    DSMapCoordinateSystem record;
    control.pickCoordinateSystem(record, chosen);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(control.applyCoordinateSystem(), 0u);
    // The default system: type 0, units 7, bounds (-10, -10) to (10, 10).
    control.readCoordSys(record, control.control().GetDisplayCoordSys());
    EXPECT_EQ(record.units, 7);
    EXPECT_EQ(record.bounds[0], -10);
    EXPECT_EQ(record.bounds[3], 10);
    EXPECT_DOUBLE_EQ(record.transform[0], 1.0);
    // Without a current grid a reload waits for one.
    EXPECT_EQ(control.reloadLayers(), 0u);
    EXPECT_TRUE(control.isReloadPending());
}

TEST_F(MapControl, TheDataEventsDeliverTheGridAndListWhatMatchesNothing)
{
    // France and Germany are regions of the sample map and Atlantis is not, so one row of the
    // three has nowhere to go.
    RowGrid grid({u"France", u"Germany", u"Atlantis"}, {10, 30, 5});
    // Has to come before the dataset is added, since the dataset's rows are taken from the current
    // grid.
    control.setCurrentGrid(&grid);
    CMapXFields fields;
    ASSERT_TRUE(fields.createDispatch(mapcontrol::CLSID_MapFields));
    fields.Add(u"", u"", 5, -1);
    fields.Add(u"Sum", u"Sum", 0, 1);
    CMapXDataset dataset = control.control().GetDatasets().Add(3, MapXMissing(), MapXText(u"Lumora Reports Dataset"),
        MapXNumber(VT_I4, 1), MapXMissing(), MapXMissing(), MapXObject(fields.dispatch()), MapXMissing());
    ASSERT_FALSE(dataset.empty());
    // The unmatched row still counts: Atlantis is listed as unmatched but stays in the dataset.
    ASSERT_EQ(dataset.GetRowCount(), 3);
    // Rows and columns count from 1. Row 2 is Germany and column 2 the Sum field, hence 30; column
    // 1 holds the names.
    VARIANT value = dataset.GetValue(2, 2);
    EXPECT_DOUBLE_EQ(mapcontrol::VariantNumber(&value), 30.0);
    VariantClear(&value);
    value = dataset.GetValue(1, 1);
    EXPECT_EQ(mapcontrol::VariantText(&value), u"France");
    // The variant now holds text, which has to be freed before it goes out of scope.
    VariantClear(&value);
    EXPECT_EQ(dataset.GetLayer().GetName(), CString(u"Sample"));
    ASSERT_EQ(control.unmatchedNames().getSize(), 1);
    EXPECT_EQ(control.unmatchedNames().getAt(0), CString(u"Atlantis"));

    // Requests outside the grid end the rows.
    struct Row {
        int32_t row;
        bool done;
    };
    // With three grid rows the valid requests are 1 to 3. Row 0 lies before the first and row 4
    // after the last, so both report done, while 1 and 3 test the two inner edges.
    for (const Row& row : {Row{0, true}, Row{1, false}, Row{3, false}, Row{4, true}}) {
        VARIANT answer;
        // A request that ends the rows may leave the answer unset, and VariantClear needs an
        // initialised variant.
        VariantInit(&answer);
        VARIANT_BOOL done = VARIANT_FALSE;
        control.onRequestData(u"d", row.row, 1, &answer, &done);
        EXPECT_EQ(done != 0, row.done) << row.row;
        VariantClear(&answer);
    }
}

// A colour bitmap selected into a memory context, as the screen's.
class Canvas400 {
public:
    Canvas400()
    {
        dc = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        // Made from the screen's context because a new memory context holds a monochrome bitmap,
        // and a bitmap compatible with that would lose the greys the tests read.
        bitmap = CreateCompatibleBitmap(screen, 400, 300);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, bitmap);
        // FillRect leaves out the right and bottom edges, so this covers pixels 0 to 399 across
        // and 0 to 299 down. Pixels that nothing draws on then read as white.
        RECT all{0, 0, 400, 300};
        HBRUSH white = CreateSolidBrush(0x00FFFFFF);
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    ~Canvas400()
    {
        // GDI does not delete a bitmap that is still selected into a context, so the earlier one
        // goes back first.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(MapControl, TheSampleIsDrawnWithEachRegionWhereTheGeosetPutsIt)
{
    Canvas400 canvas;
    CSPort port(CDC::FromHandle(canvas.dc));
    // The object's rectangle in twips; its inset picture takes exactly the
    // sample's own size in pixels.
    const RECT inPixels{10, 10, 10 + 265 + 6, 10 + 227 + 6};
    const RECT object = port.unmapRect(inPixels, false);
    control.drawMapAndLegend(port, object, nullptr);

    // Mapped back from twips instead of reusing inPixels, so that any rounding on the way is also
    // in the positions worked out below.
    const RECT mapped = port.mapRect(object, false);
    const mapcontrol::MCGeoset sample = mapcontrol::SampleGeoset();
    // The control shows its zoom (the view's width in map units) about its
    // centre, in its 600 by 600 view.
    const double zoom = control.control().GetZoom();
    const double centreX = control.control().GetCenterX();
    const double centreY = control.control().GetCenterY();
    EXPECT_DOUBLE_EQ(zoom, sample.bounds().maxX - sample.bounds().minX);
    mapcontrol::MapBounds shown;
    // Half the zoom is taken off and added both across and up, because the control's view is
    // square and shows as much height as width.
    shown.add(mapcontrol::MapPoint{static_cast<int32_t>(centreX - zoom / 2), static_cast<int32_t>(centreY - zoom / 2)});
    shown.add(mapcontrol::MapPoint{static_cast<int32_t>(centreX + zoom / 2), static_cast<int32_t>(centreY + zoom / 2)});
    // The same 3 pixel inset as above, now as the origin and size of the picture.
    const mapcontrol::MapView view{static_cast<double>(mapped.left + 3), static_cast<double>(mapped.top + 3),
        static_cast<double>(mapped.right - mapped.left - 6), static_cast<double>(mapped.bottom - mapped.top - 6)};
    for (const mapcontrol::MapRegion& region : sample.regions()) {
        double x = 0;
        double y = 0;
        mapcontrol::MapToView(shown, view,
            mapcontrol::MapPoint{(region.bounds.minX + region.bounds.maxX) / 2, (region.bounds.minY + region.bounds.maxY) / 2},
            x, y);
        // The middle of a region is far from its outline, so the pixel shows the fill colour and
        // not a border.
        EXPECT_EQ(GetPixel(canvas.dc, static_cast<int32_t>(x), static_cast<int32_t>(y)), 0x00C0C0C0u) << region.name;
    }
    // Between two squares of the top row, and outside the object, white.
    double x = 0;
    // The point is half a gap past the first square and 50 map units below the top edge, so it
    // falls on the background between two squares.
    double y = 0;
    mapcontrol::MapToView(shown, view,
        mapcontrol::MapPoint{mapcontrol::SampleSquare + mapcontrol::SampleGap / 2, sample.bounds().maxY - 50}, x, y);
    EXPECT_EQ(GetPixel(canvas.dc, static_cast<int32_t>(x), static_cast<int32_t>(y)), 0x00FFFFFFu);
    // The object ends at 281 across and 243 down, so this pixel lies beyond both edges.
    EXPECT_EQ(GetPixel(canvas.dc, 350, 280), 0x00FFFFFFu);
}

class MapBridgeTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Empty hooks give each test an application without a bridge, whatever was installed
        // before.
        previous = SetMapInterfaceHooks(MapInterfaceHooks());
        // An application that is already running is reused. Otherwise the fixture makes its own
        // and attaches it to the thread, so that AfxGetApp finds it below.
        if (!dynamic_cast<PEApp*>(AfxGetApp())) {
            own = std::make_unique<PEApp>();
            own->attachThread(nullptr);
        }
        application = dynamic_cast<PEApp*>(AfxGetApp());
    }
    void TearDown() override
    {
        // The application keeps the bridge it has made, so it is released first, while the hooks
        // that produced it are still in place.
        application->releaseMapInterface();
        SetMapInterfaceHooks(previous);
    }
    MapInterfaceHooks previous;
    std::unique_ptr<PEApp> own;
    PEApp* application = nullptr;
};

TEST_F(MapBridgeTest, WithoutOurEngineThereIsNoBridgeAndWithItOne)
{
    // The null answer is not kept: the same call returns a bridge once the hooks are installed.
    EXPECT_EQ(application->getMapInterface(), nullptr);
    InstallMapBridge();
    DSMapInterfaceBase* bridge = application->getMapInterface();
    ASSERT_NE(bridge, nullptr);
    // A second call must return the same object, not build another.
    EXPECT_EQ(application->getMapInterface(), bridge);
    auto* ours = dynamic_cast<DSMapBridge*>(bridge);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->getCurrentInstance(), nullptr);
}

TEST_F(MapBridgeTest, TheInterfaceAnswersAsItsMethodsSay)
{
    DSMapBridge bridge;
    ASSERT_EQ(bridge.initialize(), 0u);
    IMapInterface* face = &bridge;
    void* object = nullptr;
    EXPECT_EQ(face->QueryInterface(IID_IMapInterface, nullptr), E_INVALIDARG);
    EXPECT_EQ(face->QueryInterface(IID_IMapInterface, &object), S_OK);
    EXPECT_EQ(object, face);
    // Preset to a live pointer to show that a refused interface sets it to null.
    object = face;
    EXPECT_EQ(face->QueryInterface(IID_IMapStyle, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // The bridge is on the stack and is used further down, so a release that answers 0 must not
    // destroy it.
    EXPECT_EQ(face->Release(), 0u);
    EXPECT_EQ(face->Release(), 0u);

    // Any non-null address will do; it is never followed and only shows that the failing call
    // clears the pointer.
    IMapKey* key = reinterpret_cast<IMapKey*>(&object);
    EXPECT_EQ(face->GetCurrentKey(&key), E_FAIL);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(face->PrepareMap(nullptr), 0);
    EXPECT_EQ(bridge.getCurrentInstance(), nullptr);
    RECT out{1, 2, 3, 4};
    // A missing port is refused before the out rectangle is written.
    EXPECT_EQ(face->GetLayoutRect(nullptr, RECT{0, 0, 10, 10}, nullptr, &out), E_POINTER);
    EXPECT_EQ(out, (RECT{1, 2, 3, 4}));
    int32_t option = 0;
    EXPECT_EQ(face->GetOption(&option), 0);
    // A new bridge starts with option 1, and SetOption replaces it.
    EXPECT_EQ(option, 1);
    EXPECT_EQ(face->SetOption(7), 0);
    EXPECT_EQ(face->GetOption(&option), 0);
    EXPECT_EQ(option, 7);
    // The methods that need a port answer 1 without one.
    EXPECT_EQ(face->DrawMap(nullptr, RECT{0, 0, 10, 10}, nullptr), 1);
    EXPECT_EQ(face->DrawLegend(nullptr, RECT{0, 0, 10, 10}, nullptr), 1);
    EXPECT_EQ(face->RenderPictures(nullptr, 10, 10), 1);
    BSTR text = nullptr;
    // Starts at 5 so that the 0 afterwards must come from the call.
    int32_t found = 5;
    EXPECT_EQ(face->GetTooltip(1, 1, RECT{0, 0, 10, 10}, &text, &found), 0);
    EXPECT_EQ(found, 0);
    SysFreeString(text);
}

} // namespace
