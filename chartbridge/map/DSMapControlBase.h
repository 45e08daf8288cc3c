#pragma once
// The map control as the bridge drives it: the twenty map operations any
// map engine must offer and the state common to all of them (the current
// map instance and grid, the sample picture, the data context and the
// combined OLAP level).
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSPort;
class DSMapInstance;
struct IDSValueGrid;

// The coordinate system a geoset keeps (type, datum, units, the nine
// projection parameters, bounds and affine transform).
struct DSMapCoordinateSystem {
    int16_t type = 0;
    int16_t ellipsoid = 0;
    double datum[8] = {};
    int16_t units = 7;
    double parameters[9] = {};
    int32_t bounds[4] = {-10, -10, 10, 10};
    int16_t transformUnits = 7;
    double transform[6] = {1, 0, 0, 0, 1, 0};
};

class DSMapControlBase : public CSObject {
public:
    DSMapControlBase() = default;
    // Deletes the sample picture.
    ~DSMapControlBase() override;
    DSMapControlBase(const DSMapControlBase&) = delete;
    DSMapControlBase& operator=(const DSMapControlBase&) = delete;

    [[nodiscard]] virtual uint32_t createControl() = 0;
    [[nodiscard]] virtual uint32_t prepareMap(DSMapInstance* instance, int16_t layersOnly) = 0;
    virtual int16_t getTooltipText(int32_t x, int32_t y, const RECT& objectRect, CString& text) = 0;
    virtual void drawMapAndLegend(CSPort& port, const RECT& rect, DSMapInstance* instance) = 0;
    virtual void drawMapPicture(CSPort& port, const RECT& rect, DSMapInstance* instance) = 0;
    virtual void drawLegendPicture(CSPort& port, const RECT& rect, DSMapInstance* instance) = 0;
    virtual void getLayoutRect(CSPort& port, const RECT& rect, RECT& out, DSMapInstance* instance) = 0;
    virtual void renderPictures(int32_t width, int32_t height) = 0;
    virtual void renderMapPicture(int32_t width, int32_t height) = 0;
    virtual void renderLegendPicture(int32_t width, int32_t height) = 0;
    virtual int16_t hitTestRegion(int32_t x, int32_t y, const RECT& objectRect, CString& text) = 0;
    virtual void panBy(POINT point, const RECT& objectRect) = 0;
    virtual void zoomAt(POINT point, const RECT& objectRect, double factor) = 0;
    virtual void restoreView() = 0;
    [[nodiscard]] virtual uint32_t applyCoordinateSystem() = 0;
    [[nodiscard]] virtual uint32_t reloadLayers() = 0;
    virtual int16_t isMapControlReady() = 0;
    [[nodiscard]] virtual uint32_t exportPicture(const CString& path, int32_t width, int32_t height) = 0;
    virtual void pickCoordinateSystem(DSMapCoordinateSystem& record, bool& chosen) = 0;
    [[nodiscard]] virtual uint32_t showThemeDialogs() = 0;

    DSMapInstance* getCurrentInstance() const { return m_currentInstance; }
    IDSValueGrid* getCurrentGrid() const { return m_currentGrid; }
    HENHMETAFILE getSamplePicture() const { return m_samplePicture; }
    void setDataContext(void* context) { m_dataContext = context; }
    void* getDataContext() const { return m_dataContext; }

protected:
    DSMapInstance* m_currentInstance = nullptr;
    IDSValueGrid* m_currentGrid = nullptr;
    HENHMETAFILE m_samplePicture = nullptr;
    void* m_dataContext = nullptr;
    int16_t m_combinedLevel = 0;
};
