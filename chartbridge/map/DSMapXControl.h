#pragma once
// The map control over our map engine: the engine's control in a view that
// is never shown (600 × 600 pixels once made), driven through the typed
// wrappers, its data events taken by an event sink of its own (4 data
// request, 5 data mismatch, 14 data binding). Building maps from map
// instances (layers, datasets, themes, pictures) follows the engine's
// operations; until a map instance is shown the control draws its sample
// picture: the sample geoset, printed once when the control is made.
#include "chartbridge/map/DSMapControlBase.h"
#include "chartbridge/map/MapXWrappers.h"
#include "foundation/containers/CSStringArray.h"
#include "totals/instances/DSMapThemeSettings.h"

#include <memory>
#include <vector>

class DSCombinedValueGrid;
class DSMapLayer;

class DSMapXControl : public DSMapControlBase {
public:
    static constexpr int32_t ControlId = 100;
    static constexpr int32_t DefaultViewSize = 600;
    // The sample picture's size, in hundredths of a millimetre.
    static constexpr int32_t SampleWidth = 7000;
    static constexpr int32_t SampleHeight = 6000;
    static constexpr const char16_t* DatasetName = u"Lumora Reports Dataset";
    // The dataset is re-centred on its regions only up to this many rows.
    static constexpr int32_t MostCentredRows = 1000;
    // At most this many value fields make a theme.
    static constexpr int32_t MostThemeFields = 20;

    DSMapXControl();
    ~DSMapXControl() override;

    // The engine is there when it makes a control and reads its sample geoset.
    static bool isMapComponentInstalled();
    // Layer files are read from `mapdata` beside the module and from the
    // user's data folder's lumora/mapdata, unless the host named others.
    static void installMapDataFolders();

    [[nodiscard]] uint32_t createControl() override;
    [[nodiscard]] uint32_t prepareMap(DSMapInstance* instance, int16_t layersOnly) override;
    int16_t getTooltipText(int32_t x, int32_t y, const RECT& objectRect, CString& text) override;
    void drawMapAndLegend(CSPort& port, const RECT& rect, DSMapInstance* instance) override;
    void drawMapPicture(CSPort& port, const RECT& rect, DSMapInstance* instance) override;
    void drawLegendPicture(CSPort& port, const RECT& rect, DSMapInstance* instance) override;
    void getLayoutRect(CSPort&, const RECT&, RECT&, DSMapInstance*) override {}
    void renderPictures(int32_t width, int32_t height) override;
    void renderMapPicture(int32_t width, int32_t height) override;
    void renderLegendPicture(int32_t width, int32_t height) override;
    int16_t hitTestRegion(int32_t x, int32_t y, const RECT& objectRect, CString& text) override;
    void panBy(POINT point, const RECT& objectRect) override;
    void zoomAt(POINT point, const RECT& objectRect, double factor) override;
    void restoreView() override;
    [[nodiscard]] uint32_t applyCoordinateSystem() override;
    [[nodiscard]] uint32_t reloadLayers() override;
    int16_t isMapControlReady() override { return 1; }
    [[nodiscard]] uint32_t exportPicture(const CString&, int32_t, int32_t) override;
    void pickCoordinateSystem(DSMapCoordinateSystem& record, bool& chosen) override;
    [[nodiscard]] uint32_t showThemeDialogs() override;

    void createDefaultCoordSys();
    void renderSamplePicture();
    void removeAllLayers();
    void setControlSize(int32_t width, int32_t height);
    // ---- building a map ----
    [[nodiscard]] uint32_t buildLayers(int16_t layersOnly);
    [[nodiscard]] uint32_t buildMap();
    [[nodiscard]] uint32_t buildDataset(bool noStoredLayers);
    [[nodiscard]] uint32_t captureMapState();
    void applyLayerSettings(const DSMapLayer& stored, const CMapXLayer& layer);
    void captureLayerSettings(const CMapXLayer& layer, DSMapLayer& stored);
    void centreOnData();
    void updateMismatchFlag();
    // ---- themes and legend ----
    void buildTheme();
    void applyThemeProperties(const CMapXTheme& theme);
    void applySymbolStyle(const DSMapSymbolSettings& record, const CMapXStyle& style);

    // ---- pictures ----
    // The Japanese user interface font on the legend, labels and title.
    void setJapaneseFonts(bool includeLegend);
    static void drawPictures(CSPort& port, const RECT& rect, double mapAspect, double legendFraction,
        double legendAspect, HENHMETAFILE mapPicture, HENHMETAFILE legendPicture);
    // The largest rectangle of that aspect in the top left of `rect`.
    static RECT fitTopLeft(const RECT& rect, double aspect);
    // The smallest rectangle of that aspect centred on `rect` and covering it.
    static RECT coverCentred(const RECT& rect, double aspect);
    void drawSamplePicture(CSPort& port, const RECT& rect);
    // The first region of the current layer under a point of the object.
    bool regionAt(int32_t x, int32_t y, const RECT& objectRect, CMapXFeature& feature);
    // The control's pixel position of a point of the object.
    void objectPointToControl(POINT point, const RECT& objectRect, double& x, double& y) const;

    // ---- combined maps ----
    // The quoted values of the named groups called `rowName`; 14596 when
    // the first condition is no specified grouping.
    [[nodiscard]] uint32_t splitNamedGroup(const CString& rowName, std::vector<CString>& names) const;
    [[nodiscard]] uint32_t splitOlapMember(const CString& rowName, int32_t level, std::vector<CString>& names) const;
    // The member rows of `source`, each column's values added up over the
    // groups that share a member (owned by the caller).
    [[nodiscard]] uint32_t buildCombinedGrid(IDSValueGrid* source, std::unique_ptr<DSCombinedValueGrid>& grid,
        int32_t level);
    [[nodiscard]] uint32_t buildCombinedLayer(IDSValueGrid* source, const CMapXLayer& layer);
    bool isOlapLevelMap() const;

    // "Combined " and the name of what the rows group (empty without a
    // definition).
    CString getCombinedLayerName() const;

    // Fills the coordinate system from a record, and reads it back.
    void writeCoordSys(const DSMapCoordinateSystem& record, CMapXCoordSys& system);
    void readCoordSys(DSMapCoordinateSystem& record, const CMapXCoordSys& system);

    // The control's events (rows and fields counted from 1).
    void onRequestData(const CString& dataset, int32_t row, int16_t field, VARIANT* value, VARIANT_BOOL* done);
    void onDataMismatch(const CString& dataset, int32_t row, BSTR* geoFieldValue);
    void onResolveDataBind(int16_t flag, int16_t matchCount, const VARIANT& matches, int16_t* choice,
        VARIANT_BOOL* cancel);

    CMapX& control() { return m_control; }
    const RECT& controlRect() const { return m_controlRect; }
    const CSStringArray& unmatchedNames() const { return m_unmatchedNames; }
    bool isReloadPending() const { return m_reloadPending != 0; }
    const CMapXDataset& currentDataset() const { return m_dataset; }
    const CMapXLayer& currentLayer() const { return m_layer; }
    const CMapXTheme& currentTheme() const { return m_theme; }
    // The map coordinates of a point of the object (relative to its top left).
    void objectPointToMap(POINT point, const RECT& objectRect, double& x, double& y) const;
    // Holds a value grid as the current one (not owned).
    void setCurrentGrid(IDSValueGrid* grid) { m_currentGrid = grid; }

private:
    class EventSink;

    CMapX m_control;
    EventSink* m_events;
    CMapXDataset m_dataset;
    CMapXLayer m_layer;
    CMapXTheme m_theme;
    CMapXCoordSys m_coordSys;
    CSStringArray m_carriedNames;
    CSStringArray m_carriedNames2;
    CSStringArray m_unmatchedNames;
    int16_t m_renderNeeded = 0;
    int16_t m_builtLayersOnly = 0;
    int16_t m_reloadPending = 0;
    RECT m_controlRect{0, 0, 0, 0};
};
