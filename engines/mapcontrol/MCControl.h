#pragma once
// The map control of our engine: its layers, datasets, title, coordinate
// systems and view (zoom and centre in map units), drawn onto a cairo
// context in a rectangle of the host's choosing. The host takes the
// control's data events (4 data request, 5 data mismatch, 14 data binding)
// through an event sink it advises; they are invoked by DISPID with the
// control's parameter lists.
#include "engines/mapcontrol/MCData.h"

typedef struct _cairo cairo_t;

namespace mapcontrol {

class MCControl : public MCObject {
public:
    MCControl();

    // The sink's Invoke receives the events; none: rows end at once.
    void advise(IDispatch* sink);
    // The control's window size in pixels, for the coordinate conversion.
    void setViewSize(int32_t width, int32_t height);
    int32_t viewWidth() const { return m_viewWidth; }
    int32_t viewHeight() const { return m_viewHeight; }
    MCLayers* layers() const { return m_layers; }
    MCDatasets* datasets() const { return m_datasets; }
    // The map's extent: the bounds put on it, else every layer's.
    MapBounds extent() const;
    // Draws the map into (x, y, width, height) of the context: its title
    // (24), when it has one, in a band across the top, the regions below.
    void draw(cairo_t* cr, double x, double y, double width, double height) const;
    // Where the regions stand in a picture `height` high: below the title.
    void regionsBand(double height, double& top, double& regionsHeight) const;

    // The events; each answers what the host set.
    bool fireRequestData(const std::u16string& dataset, int32_t row, int16_t field, VARIANT& value);
    void fireDataMismatch(const std::u16string& dataset, int32_t row, const std::u16string& name);
    int16_t fireResolveDataBind(int16_t count, MCFindMatches* matches);

protected:
    ~MCControl() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;
    HRESULT put(DISPID member, const VARIANT& value) override;

private:
    // The view rectangle in map units for the current zoom and centre.
    void viewBounds(double& minX, double& minY, double& maxX, double& maxY) const;

    MCGeosetSource m_source;
    MCLayers* m_layers;
    MCDatasets* m_datasets;
    MCStyleHolder* m_title;
    MCCoordSys* m_displaySystem;
    MCFeatureFactory* m_factory;
    IDispatch* m_sink = nullptr;
    MapBounds m_bounds;
    int32_t m_viewWidth = 600;
    int32_t m_viewHeight = 600;
};

// Draws a legend of the theme's ranges into (x, y, width, height).
void DrawLegend(cairo_t* cr, const MCThemeProperties& properties, const std::u16string& title,
    const std::u16string& subtitle, double x, double y, double width, double height);

// Makes the object of a class identifier the host creates itself (a
// control, a field list, a rectangle, a point, a coordinate system, a datum
// or an affine transform); E_NOINTERFACE (null) for any other.
HRESULT CreateMapObject(const CLSID& classId, IDispatch** object);

// {BB5C2B23-F30E-11D0-9DB6-00AA00A478BC} and the others the host creates.
constexpr CLSID CLSID_MapControl = {0xBB5C2B23, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
constexpr CLSID CLSID_MapFields = {0xBB5C2B25, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
constexpr CLSID CLSID_MapRectangle = {0xBB5C2B27, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
constexpr CLSID CLSID_MapPoint = {0xBB5C2B2A, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
constexpr CLSID CLSID_MapCoordSys = {0x49EB5383, 0xBFFB, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}};
constexpr CLSID CLSID_MapDatum = {0x49EB5385, 0xBFFB, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}};
constexpr CLSID CLSID_MapAffineTransform
    = {0xDE279C63, 0xDCDF, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}};

} // namespace mapcontrol
