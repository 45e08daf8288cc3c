// Building the map of a map instance in the control: its layers, the
// dataset the control pulls through its data events, the binding, and the
// view and layers written back into the instance.
#include "chartbridge/map/DSMapXControl.h"

#include "chartbridge/map/DSCombinedValueGrid.h"
#include "chartbridge/map/DSMapUnits.h"
#include "engines/mapcontrol/MCControl.h"
#include "platform/com/Bstr.h"
#include "report/datasources/IDSValueGrid.h"
#include "totals/instances/DSMapInstance.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using namespace dsmap;

// The lowest and highest grid kinds that buildDataset accepts; it refuses a kind outside 0 to 3.
constexpr int16_t DetailKind = 0;
constexpr int16_t OlapKind = 3;
// The control's aggregation codes of a field: the geographic name, a sum,
// an average.
constexpr int32_t GeographicName = 5;
constexpr int32_t Sum = 0;
constexpr int32_t Average = 1;
constexpr int32_t NumericField = 1;
// The layer flag of layers drawn in the neutral grey, and that grey.
constexpr DISPID GreyedLayerFlag = 8;
constexpr uint32_t NeutralGrey = 0xC0C0C0;
constexpr double LabelPoints = 16.0;
constexpr double TitlePoints = 27.0;
// The stored layer's flags and doubles onto these layer members, in order.
constexpr DISPID LayerFlags[5] = {6, 8, 3, 2, 7};
// Both applyLayerSettings and captureLayerSettings walk these tables by index, so position n is
// slot n of the stored arrays. Reordering a table would put stored values on the wrong layer
// members.
constexpr DISPID LayerValues[2] = {10, 11};
constexpr DISPID LabelFlags[3] = {10, 11, 3};
constexpr DISPID LabelValues[2] = {4, 5};

// The instance's lists.
constexpr size_t CarriedList = 0;
constexpr size_t SecondCarriedList = 1;
constexpr size_t UnmatchedList = 2;
// Read as pairs with the next list: entry n here is the grid's name, entry n there is what the map
// is given in its place.
constexpr size_t AliasSources = 3;
constexpr size_t AliasReplacements = 4;
constexpr size_t CandidateLayers = 5;

void copyInto(CSStringArray& to, const std::vector<CString>& from)
{
    to.removeAll();
    for (const CString& text : from)
        static_cast<void>(to.add(text));
}

void copyInto(std::vector<CString>& to, const CSStringArray& from)
{
    to.clear();
    for (int32_t n = 0; n < from.getSize(); ++n)
        to.push_back(from.getAt(n));
}

bool rowsAreNamedGroups(const DSMapInstance& instance)
{
    const DSMapInstanceDefinition* definition = instance.getDefinition();
    return definition && definition->usesGroupCondition();
}

bool isOlapGrid(const DSMapInstance& instance)
{
    const DSMapInstanceDefinition* definition = instance.getDefinition();
    return definition && definition->getGridKind() == OlapKind;
}

} // namespace

// Makes the instance current and builds only what has changed. Layers are rebuilt for a new
// instance or grid, and when a full map follows a layers-only one: a call with layersOnly 1 and
// then 0 rebuilds, 0 and then 1 does not. A null instance just clears the current one.
uint32_t DSMapXControl::prepareMap(DSMapInstance* instance, int16_t layersOnly)
{
    if (!instance) {
        m_currentInstance = nullptr;
        return 0;
    }
    uint32_t status = 0;
    try {
        // An instance that already has a metafile needs no rendering, and buildMap then returns at
        // once.
        m_renderNeeded = instance->getFirstMetafile() ? 0 : 1;
        IDSValueGrid* grid = instance->getAttachedGrid();
        if (instance != m_currentInstance || grid != m_currentGrid || (m_builtLayersOnly && !layersOnly)) {
            m_currentInstance = instance;
            m_currentGrid = grid;
            // A full rebuild has to render even when a metafile exists, because the picture was
            // made from the earlier state.
            if (!layersOnly)
                m_renderNeeded = 1;
            status = buildLayers(layersOnly);
            if (status)
                return status;
        }
        // The height is fixed and the width follows the factor: 1.5 gives a view half as wide
        // again as it is high. buildMap sets the size again once it knows the bounds of the bound
        // layer.
        setControlSize(static_cast<int32_t>(DefaultViewSize * instance->viewFactor), DefaultViewSize);
        if (!layersOnly)
            status = buildMap();
    } catch (const MapXException&) {
        // The status stays what the steps before gave.
    }
    return status;
}

uint32_t DSMapXControl::buildLayers(int16_t layersOnly)
{
    removeAllLayers();
    DSGeoset* geoset = m_currentInstance ? m_currentInstance->getGeoset() : nullptr;
    if (!geoset || geoset->getLayerCount() == 0)
        return 0;
    // The event handlers and the dataset work on the control's own lists; captureMapState copies
    // them back into the instance.
    copyInto(m_carriedNames, m_currentInstance->lists[CarriedList]);
    copyInto(m_carriedNames2, m_currentInstance->lists[SecondCarriedList]);
    copyInto(m_unmatchedNames, m_currentInstance->lists[UnmatchedList]);
    const CMapXLayers layers = m_control.GetLayers();
    if (layersOnly) {
        const DSMapLayer* main = geoset->getLayer(geoset->value);
        if (main) {
            static_cast<void>(layers.Add(main->getName(), 0));
            const CMapXLayer added = layers.Item(layers.GetCount());
            applyLayerSettings(*main, added);
            m_layer = added;
        }
    } else {
        // Counts only the layers really added: stored layers A, data layer, B get positions 1 and
        // 2.
        int32_t position = 0;
        for (size_t n = 0; n < geoset->getLayerCount(); ++n) {
            // The data layer is the combined one, which buildMap creates anew from the member
            // regions, so it is not loaded from the store.
            const DSMapLayer* stored = geoset->getLayer(n);
            if (stored->isDataLayer)
                continue;
            static_cast<void>(layers.Add(stored->getName(), ++position));
            applyLayerSettings(*stored, layers.Item(layers.GetCount()));
        }
        m_layer = layers.Item(geoset->value + 1);
    }
    m_builtLayersOnly = layersOnly;
    return 0;
}

// Puts stored settings onto a live layer. An engine error ends the copying at that point but not
// the build, since it is caught here; settings made before it stay.
void DSMapXControl::applyLayerSettings(const DSMapLayer& stored, const CMapXLayer& layer)
{
    try {
        for (size_t n = 0; n < 5; ++n)
            layer.SetFlag(LayerFlags[n], stored.values[n] != 0);
        for (size_t n = 0; n < 2; ++n)
            layer.SetValue(LayerValues[n], stored.doubles[n]);
        const CMapXLabelProperties labels = layer.GetLabelProperties();
        labels.GetStyle().GetTextFont().SetSize(LabelPoints);
        for (size_t n = 0; n < 3; ++n)
            labels.SetFlag(LabelFlags[n], stored.labels.values[n] != 0);
        // The fourth label value is a number, not a flag, so it is outside the loop;
        // captureLayerSettings reads it back the same way.
        labels.SetShort(static_cast<int16_t>(stored.labels.values[3]));
        for (size_t n = 0; n < 2; ++n)
            labels.SetNumber(LabelValues[n], stored.labels.doubles[n]);
    } catch (const MapXException&) {
        // The layer keeps the engine's settings.
    }
}

// The reverse of applyLayerSettings, through the same tables. The stored name is the file
// specification, because that is what layers.Add is given on a rebuild; the layer's display name
// goes into the key text, which buildDataset uses to choose the layer to bind.
void DSMapXControl::captureLayerSettings(const CMapXLayer& layer, DSMapLayer& stored)
{
    stored.setName(layer.GetFilespec());
    for (size_t n = 0; n < 5; ++n)
        stored.values[n] = layer.GetFlag(LayerFlags[n]) ? 1 : 0;
    const CMapXRectangle bounds = layer.GetBounds();
    // The casts cut towards zero: 12.7 becomes 12 and -12.7 becomes -12.
    stored.rect = {static_cast<int32_t>(bounds.GetXMin()), static_cast<int32_t>(bounds.GetYMin()),
        static_cast<int32_t>(bounds.GetXMax()), static_cast<int32_t>(bounds.GetYMax())};
    stored.setPackedValue(0, layer.GetType());
    stored.setPackedValue(1, layer.GetSecondKind());
    for (size_t n = 0; n < 2; ++n)
        stored.doubles[n] = layer.GetValue(LayerValues[n]);
    stored.setKeyText(layer.GetName());
    // buildLayers relies on this mark to leave the combined layer out.
    stored.isDataLayer = layer.GetName() == getCombinedLayerName() ? 1 : 0;
    const CMapXLabelProperties labels = layer.GetLabelProperties();
    // This changes the live layer: it gets the same label size that applyLayerSettings gives to
    // restored layers.
    labels.GetStyle().GetTextFont().SetSize(LabelPoints);
    for (size_t n = 0; n < 3; ++n)
        stored.labels.values[n] = labels.GetFlag(LabelFlags[n]) ? 1 : 0;
    stored.labels.values[3] = static_cast<uint16_t>(labels.GetShort());
    for (size_t n = 0; n < 2; ++n)
        stored.labels.doubles[n] = labels.GetNumber(LabelValues[n]);
}

// Binds the current grid to a map layer and sets up view and theme. A plain grid is bound
// directly. For named groups, or an OLAP grid that has to be bound at a lower level, a combined
// grid of the member regions is bound first to find their layer; then a layer of merged regions is
// built from it and the instance's own grid is bound to that. A map without stored layers has its
// result captured into the instance.
uint32_t DSMapXControl::buildMap()
{
    if (!m_currentInstance || !m_currentGrid || !m_renderNeeded)
        return 0;
    DSMapInstance& instance = *m_currentInstance;
    const DSMapInstanceDefinition* definition = instance.getDefinition();
    DSGeoset* geoset = instance.getGeoset();
    const bool noStoredLayers = !geoset || geoset->getLayerCount() == 0;
    const bool namedGroups = rowsAreNamedGroups(instance);
    const bool olap = isOlapGrid(instance);
    if (noStoredLayers || namedGroups || olap)
        m_control.SetGeoSet(CString());
    // A combined grid is current only while the member regions are bound.
    IDSValueGrid* ownGrid = m_currentGrid;
    // Owns the combined grid while m_currentGrid merely points at it. The pointer therefore has to
    // go back to the instance's grid before this one is freed, which is the order restoreGrid
    // keeps.
    std::unique_ptr<DSCombinedValueGrid> combined;
    const auto restoreGrid = [&]() {
        m_currentGrid = ownGrid;
        combined.reset();
    };
    if (namedGroups) {
        if (const uint32_t status = buildCombinedGrid(ownGrid, combined, 0)) {
            restoreGrid();
            return status;
        }
        m_currentGrid = combined.get();
        const DSMapLayer* main = geoset ? geoset->getLayer(geoset->value) : nullptr;
        // A stored main layer that is itself a combined layer is dropped, so the member regions
        // are not bound to the merged regions of an earlier build.
        if (main && main->getKeyText().Find(getCombinedLayerName().GetString()) >= 0)
            static_cast<void>(geoset->removeLayer(*main));
    }
    const bool levelSearch = isOlapLevelMap();
    // For a level map the direct binding is skipped, and status stays 0 although nothing has been
    // bound.
    uint32_t status = levelSearch ? 0 : buildDataset(noStoredLayers);
    bool levelChosen = false;
    if (status || levelSearch) {
        // Only an OLAP grid whose definition does not have the setting at 1 may look for a level;
        // for others the failed binding is final.
        if (!olap || !definition || definition->getLevelSearchSetting() == 1) {
            restoreGrid();
            instance.viewTaken = 0;
            // After a skipped binding status is 0, which callers would take for success, so
            // NotSupported replaces it.
            return status ? status : NotSupported;
        }
        // Tries the levels from 1 downwards and stops at the first that binds. With three levels,
        // if level 1 fails and level 2 binds, m_combinedLevel becomes 2 and level 3 is not tried.
        for (int32_t level = 1; level <= definition->getLevelsBelowRows() && !levelChosen; ++level) {
            // The source is ownGrid and not m_currentGrid, which from the second round on is the
            // combined grid of the level before.
            if (const uint32_t made = buildCombinedGrid(ownGrid, combined, level)) {
                restoreGrid();
                return made;
            }
            m_currentGrid = combined.get();
            // A binding to the combined layer does not count: the member regions have to be found
            // in a layer that really holds them.
            if (buildDataset(true) == 0 && m_layer.GetName() != getCombinedLayerName()) {
                m_combinedLevel = static_cast<int16_t>(level);
                levelChosen = true;
            }
        }
        if (!levelChosen) {
            restoreGrid();
            instance.viewTaken = 0;
            return status ? status : NotSupported;
        }
    }
    // Kept because the second buildDataset below replaces m_layer with the layer it binds, while
    // the view is sized by the layer bound first.
    const CMapXLayer boundLayer = m_layer;
    if (namedGroups || levelChosen) {
        const CMapXLayer layer = m_control.GetLayers().CreateLayer(getCombinedLayerName());
        if (const uint32_t made = buildCombinedLayer(ownGrid, layer)) {
            restoreGrid();
            return made;
        }
        instance.lastWord = 1;
        // The own grid has to be current again before the next binding, since onRequestData serves
        // its rows from m_currentGrid.
        restoreGrid();
        if (const uint32_t bound = buildDataset(true)) {
            instance.viewTaken = 0;
            return bound;
        }
    }
    m_control.SetDisplayCoordSys(m_coordSys);
    m_control.SetNumericCoordSys(m_coordSys);
    const CMapXRectangle bounds = boundLayer.GetBounds();
    const double width = bounds.GetXMax() - bounds.GetXMin();
    const double height = bounds.GetYMax() - bounds.GetYMin();
    // Empty bounds leave the earlier factor and size alone and avoid a division by zero. Bounds of
    // 360 by 180 give a factor of 2, a view twice as wide as high.
    if (width > 0 && height > 0) {
        instance.viewFactor = width / height;
        setControlSize(static_cast<int32_t>(DefaultViewSize * instance.viewFactor), DefaultViewSize);
        m_control.SetBounds(bounds);
    }
    if (!noStoredLayers)
        restoreView();
    buildTheme();
    if (noStoredLayers) {
        // Taken after the theme is built, and before centreOnData moves the centre.
        if (const uint32_t captured = captureMapState())
            return captured;
        if (DSGeoset* stored = instance.getGeoset()) {
            // The origin is the centre before the move; centreOnData then overwrites pointX and
            // pointY.
            instance.originX = stored->pointX;
            instance.originY = stored->pointY;
        }
        centreOnData();
    }
    return 0;
}

// Describes the grid to the control as a region name field followed by one field per column,
// replaces any dataset and binds the new one, with rows supplied by onRequestData. Returns 0 with
// m_dataset and m_layer set, or NotSupported, which buildMap may answer with a level search.
// noStoredLayers true keeps the stored main layer from deciding the binding.
uint32_t DSMapXControl::buildDataset(bool noStoredLayers)
{
    DSMapInstance* instance = m_currentInstance;
    const DSMapInstanceDefinition* definition = instance ? instance->getDefinition() : nullptr;
    if (!definition)
        return NotSupported;
    CString summaryName;
    bool average = false;
    const int16_t kind = definition->getGridKind();
    if (kind < DetailKind || kind > OlapKind || !definition->getSummaryField(summaryName, average))
        return NotSupported;
    // OLAP values are summed even when the summary is an average.
    const int32_t aggregation = average && kind != OlapKind ? Average : Sum;
    try {
        m_control.SetMatchThreshold(10);
        CMapXFields fields;
        if (!fields.createDispatch(mapcontrol::CLSID_MapFields))
            return NotSupported;
        static_cast<void>(fields.Add(CString(), CString(), GeographicName, -1));
        int32_t columns = gridCount(m_currentGrid, false);
        auto* ownGrid = dynamic_cast<DSGridValueBase*>(m_currentGrid);
        if (columns == 0) {
            if (!ownGrid)
                return NotSupported;
            // A grid without columns gets one named after the summary, which only a
            // DSGridValueBase can be given here; the count is then read again.
            ownGrid->setColumnLabel(0, summaryName);
            columns = gridCount(m_currentGrid, false);
        }
        for (int32_t column = 0; column < columns; ++column) {
            CString name = gridLabel(m_currentGrid, column, false);
            // A field is not added without a name, so an unlabelled column is called by a single
            // space.
            if (name.IsEmpty())
                name = u" ";
            static_cast<void>(fields.Add(name, name, aggregation, NumericField));
        }
        const DSGeoset* geoset = instance->getGeoset();
        if (!noStoredLayers && !rowsAreNamedGroups(*instance) && geoset && geoset->getLayerCount() > 0)
            if (const DSMapLayer* main = geoset->getLayer(geoset->value))
                instance->wrapperText = main->getKeyText();
        const VARIANT bindLayer = instance->wrapperText.IsEmpty() ? MapXMissing() : MapXText(instance->wrapperText);
        const CMapXDatasets datasets = m_control.GetDatasets();
        datasets.RemoveAll();
        // Emptied before the binding, because onDataMismatch fills it while rows are matched;
        // afterwards it would lose the names just reported.
        m_unmatchedNames.removeAll();
        CMapXDataset dataset = datasets.Add(3, MapXMissing(), MapXText(DatasetName), MapXNumber(VT_I4, 1),
            MapXMissing(), bindLayer, MapXObject(fields.dispatch()), MapXMissing());
        // Thrown so that a binding without a result takes the same clean-up as an engine error.
        if (dataset.empty() || dataset.GetLayer().empty())
            throw MapXException(E_FAIL);
        m_dataset = dataset;
        instance->viewTaken = 1;
        m_layer = dataset.GetLayer();
        if (m_reloadPending) {
            // Cleared first, so the reload that was put off for want of a grid happens once.
            m_reloadPending = 0;
            if (const uint32_t status = reloadLayers())
                return status;
        }
        const CMapXLayers layers = m_control.GetLayers();
        for (int32_t n = 1; n <= layers.GetCount(); ++n) {
            const CMapXLayer layer = layers.Item(n);
            if (!layer.GetFlag(GreyedLayerFlag))
                continue;
            const CMapXStyle style = layer.GetStyle();
            style.SetRegionColor(NeutralGrey);
            layer.SetStyle(style);
        }
        const DSMapInstanceStyle* style = instance->getMapSettings();
        m_control.SetTitleText(style ? style->getTitle() : CString());
        m_control.GetTitle().GetTextStyle().GetTextFont().SetSize(TitlePoints);
        m_control.SetBackColor(0xFFFFFF);
        // Needs both the new dataset and the names collected during its binding, so it cannot come
        // earlier.
        updateMismatchFlag();
        copyInto(instance->lists[UnmatchedList], m_unmatchedNames);
    } catch (const MapXException&) {
        // The instance must not look as if it had a view, nor keep cached results, when its
        // binding failed.
        instance->viewTaken = 0;
        instance->releaseCache();
        return NotSupported;
    }
    return 0;
}

void DSMapXControl::updateMismatchFlag()
{
    if (!m_currentInstance)
        return;
    m_currentInstance->wrapperWord = 0;
    // Rows the grid has but the dataset lacks. With 10 rows and 8 in the dataset, 2 are missing: 2
    // unmatched names leave the word at 0, 3 set it to 1. With no unmatched names it stays 0
    // whatever the difference.
    const int32_t missing = gridCount(m_currentGrid, true) - m_dataset.GetRowCount();
    if (m_unmatchedNames.getSize() != 0 && m_unmatchedNames.getSize() != missing)
        m_currentInstance->wrapperWord = 1;
}

uint32_t DSMapXControl::captureMapState()
{
    DSMapInstance* instance = m_currentInstance;
    if (!instance)
        return 0;
    instance->viewTaken = 1;
    copyInto(instance->lists[CarriedList], m_carriedNames);
    copyInto(instance->lists[SecondCarriedList], m_carriedNames2);
    copyInto(instance->lists[UnmatchedList], m_unmatchedNames);
    DSGeoset* geoset = instance->getGeoset();
    if (!geoset)
        return 0;
    geoset->zoom = m_control.GetZoom();
    geoset->pointX = static_cast<int32_t>(m_control.GetCenterX());
    geoset->pointY = static_cast<int32_t>(m_control.GetCenterY());
    // Layers are captured only into an empty geoset; one that has layers keeps them and gets just
    // the new zoom and centre.
    if (geoset->getLayerCount() != 0)
        return 0;
    const CMapXLayers layers = m_control.GetLayers();
    const CString current = m_layer.GetName();
    for (int32_t n = 1; n <= layers.GetCount(); ++n) {
        const CMapXLayer layer = layers.Item(n);
        std::unique_ptr<DSMapLayer> stored(new (std::nothrow) DSMapLayer());
        if (!stored)
            return MemoryFull;
        captureLayerSettings(layer, *stored);
        // Read before the layer is added, so the count is the index it is about to get: the third
        // layer gives 2.
        if (layer.GetName() == current)
            geoset->value = static_cast<uint16_t>(geoset->getLayerCount());
        static_cast<void>(geoset->addLayer(stored));
    }
    return 0;
}

uint32_t DSMapXControl::reloadLayers()
{
    if (!m_currentGrid) {
        // Without a grid the reload is put off; buildDataset carries it out after its next
        // successful binding.
        m_reloadPending = 1;
        return 0;
    }
    removeAllLayers();
    const DSGeoset* geoset = m_currentInstance ? m_currentInstance->getGeoset() : nullptr;
    if (!geoset)
        return 0;
    const CMapXLayers layers = m_control.GetLayers();
    // Unlike buildLayers this takes data layers too, so stored index and position differ by
    // exactly one.
    for (size_t n = 0; n < geoset->getLayerCount(); ++n) {
        const DSMapLayer* stored = geoset->getLayer(n);
        static_cast<void>(layers.Add(stored->getName(), static_cast<int32_t>(n + 1)));
        applyLayerSettings(*stored, layers.Item(layers.GetCount()));
    }
    // The stored index counts from 0 and the control's layers from 1: value 2 is Item(3).
    m_layer = layers.Item(geoset->value + 1);
    buildTheme();
    return 0;
}

// Moves the view to the middle of the regions that have data, when there are few enough rows, and
// records the new centre in the geoset. Does nothing when no region's key is among the dataset's
// names.
void DSMapXControl::centreOnData()
{
    const int32_t rows = m_dataset.GetRowCount();
    if (rows > MostCentredRows || !m_currentInstance)
        return;
    const CMapXLayers layers = m_control.GetLayers();
    // Starting from zeros, the extent takes in the point 0, 0 as well as all layers.
    int32_t extent[4] = {0, 0, 0, 0};
    for (int32_t n = 1; n <= layers.GetCount(); ++n) {
        const CMapXRectangle bounds = layers.Item(n).GetBounds();
        extent[0] = std::min(extent[0], static_cast<int32_t>(bounds.GetXMin()));
        extent[1] = std::min(extent[1], static_cast<int32_t>(bounds.GetYMin()));
        extent[2] = std::max(extent[2], static_cast<int32_t>(bounds.GetXMax()));
        extent[3] = std::max(extent[3], static_cast<int32_t>(bounds.GetYMax()));
    }
    // The regions of the rows whose name is text: the bound layer's
    // features keyed by those names.
    std::vector<CString> names;
    for (int32_t row = 1; row <= rows; ++row) {
        VARIANT name = m_dataset.GetValue(row, 1);
        if (name.vt == VT_BSTR)
            names.emplace_back(name.bstrVal ? name.bstrVal : u"");
        // Frees the string, so it has to follow the copy into names.
        VariantClear(&name);
    }
    // An empty collection of this layer, filled below with the matching regions so that the engine
    // can give their common bounds.
    const CMapXFeatures features = m_layer.NoFeatures();
    const CMapXFeatures all = m_layer.AllFeatures();
    for (int32_t n = 1; n <= all.GetCount(); ++n) {
        const CMapXFeature feature = all.Item(n);
        if (std::find(names.begin(), names.end(), feature.GetKeyValue()) != names.end())
            features.Add(feature);
    }
    if (features.GetCount() == 0)
        return;
    const CMapXRectangle bounds = features.GetBounds();
    double x = (bounds.GetXMin() + bounds.GetXMax()) / 2;
    double y = (bounds.GetYMin() + bounds.GetYMax()) / 2;
    const CMapXRectangle layerBounds = m_layer.GetBounds();
    const double halfWidth = layerBounds.GetWidth() / 2;
    const double halfHeight = layerBounds.GetHeight() / 2;
    // Keeps a window as large as the bound layer inside the extent. With a right edge of 180 and a
    // half width of 50, a centre of 150 would reach 200 and is moved back to 130. The left edge is
    // tested only if the right one fits; the vertical pair works alike.
    if (x + halfWidth > extent[2])
        x = extent[2] - halfWidth;
    else if (x - halfWidth < extent[0])
        x = extent[0] + halfWidth;
    if (y + halfHeight > extent[3])
        y = extent[3] - halfHeight;
    else if (y - halfHeight < extent[1])
        y = extent[1] + halfHeight;
    m_control.SetCenterX(x);
    m_control.SetCenterY(y);
    if (DSGeoset* geoset = m_currentInstance->getGeoset()) {
        // The control got the exact centre; the geoset keeps whole numbers.
        geoset->pointX = static_cast<int32_t>(x);
        geoset->pointY = static_cast<int32_t>(y);
    }
}

// For a row source named Region this gives "Combined Region". The name is also how a combined
// layer is recognised later, in capturing, in the level search and in clearing a stored main
// layer, so changing its form would stop stored combined layers from being recognised. Empty
// without a definition.
CString DSMapXControl::getCombinedLayerName() const
{
    const DSMapInstanceDefinition* definition = m_currentInstance ? m_currentInstance->getDefinition() : nullptr;
    if (!definition)
        return CString();
    CString name(u"Combined ");
    name += definition->getRowSourceName();
    return name;
}

// ---- the events ----

void DSMapXControl::onRequestData(const CString&, int32_t row, int16_t field, VARIANT* value, VARIANT_BOOL* done)
{
    // The control counts rows and fields from 1, the grid from 0, and field 1 is the region name,
    // so field 2 is column 0. With 3 rows and 2 columns, row 4 or field 4 is past the end and sets
    // done.
    IDSValueGrid* grid = m_currentGrid;
    // A field the dataset does not have ends the rows as a row past the end does.
    if (row < 1 || row > gridCount(grid, true) || field < 1 || field > gridCount(grid, false) + 1 || !value) {
        *done = VARIANT_TRUE;
        return;
    }
    VariantClear(value);
    if (field == 1) {
        CString name = gridLabel(grid, row - 1, true);
        if (m_currentInstance) {
            const std::vector<CString>& sources = m_currentInstance->lists[AliasSources];
            const std::vector<CString>& replacements = m_currentInstance->lists[AliasReplacements];
            for (size_t n = 0; n < sources.size() && n < replacements.size(); ++n) {
                if (sources[n] != name)
                    continue;
                // A name whose replacement is the name itself is sent empty instead of unchanged.
                // The first matching pair decides.
                name = replacements[n] == sources[n] ? CString() : replacements[n];
                break;
            }
        }
        value->vt = VT_BSTR;
        value->bstrVal = SysAllocString(name.GetString());
    } else {
        VARIANT cell;
        VariantInit(&cell);
        double number = 0;
        // A cell that is not a double, such as the VT_NULL of a combined grid, counts as 0 and
        // does not end the rows.
        if (grid->getValue(row - 1, field - 2, &cell) == S_OK && cell.vt == VT_R8)
            number = cell.dblVal;
        VariantClear(&cell);
        value->vt = VT_R8;
        value->dblVal = number;
    }
    *done = VARIANT_FALSE;
}

void DSMapXControl::onDataMismatch(const CString&, int32_t row, BSTR*)
{
    if (row < 1 || row > gridCount(m_currentGrid, true))
        return;
    // Records the grid's own label, not the alias the control was given. The correction parameter
    // is left unused, so no other name is offered.
    static_cast<void>(m_unmatchedNames.add(gridLabel(m_currentGrid, row - 1, true)));
}

void DSMapXControl::onResolveDataBind(int16_t, int16_t matchCount, const VARIANT& matches, int16_t* choice,
    VARIANT_BOOL*)
{
    if (matches.vt != VT_DISPATCH || !matches.pdispVal || !choice)
        return;
    // This reference is for the wrapper made next, so the one held by the event's argument is not
    // used up.
    matches.pdispVal->AddRef();
    const CMapXFindMatches list(matches.pdispVal);
    try {
        std::vector<CString>* candidates = m_currentInstance ? &m_currentInstance->lists[CandidateLayers] : nullptr;
        // Filled only while empty, so a later binding does not add the same names again.
        if (candidates && candidates->empty())
            for (int16_t n = 1; n <= matchCount; ++n)
                candidates->push_back(list.Item(n).GetName());
        const CString preferred = m_currentInstance ? m_currentInstance->wrapperText : CString();
        int32_t bestFirst = -1;
        int32_t bestSecond = -1;
        for (int16_t n = 1; n <= matchCount; ++n) {
            const CMapXFindMatch match = list.Item(n);
            // An exact match with the preferred layer wins at once, whatever its scores.
            if (!preferred.IsEmpty() && match.GetName() == preferred) {
                *choice = n;
                return;
            }
            const int32_t first = match.GetScore();
            const int32_t second = match.GetSecondScore();
            // The second score decides only between equal first scores, and a full tie keeps the
            // earlier match: 80/10, 80/30, 80/30 chooses number 2. Starting at -1 lets a match
            // with score 0 be chosen.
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
