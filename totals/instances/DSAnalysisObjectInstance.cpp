/*
 * Carries out what chart and map instances have in common: the COM key, the link to a value grid,
 * the choice between an own style and the definition's, and the frame of records around the kind's
 * data. Style changes pass through setOwnStyle, which decides by the definition's group level who
 * keeps the style. The load therefore depends on order: the key names the report object, the
 * object gives the definition, and only then is a loaded style taken. The grid is observed, not
 * owned, and update drops it when it sends hint 2.
 */
#include "totals/instances/DSAnalysisObjectInstance.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/instances/DSChartInstance.h"
#include "totals/instances/DSMapInstance.h"
#include "totals/valuegrids/DSGridValueBase.h"

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
HRESULT DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!(iid == IID_IUnknown || iid == IID_IAnalyzerKey || iid == KeyIid))
        return E_NOINTERFACE;
    *object = static_cast<Key*>(this);
    // The reference is counted for the caller, though the count has no say in the instance's
    // lifetime.
    AddRef();
    return S_OK;
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
ULONG DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::AddRef()
{
    return ++m_references;
}

// The count stops at 0, so a surplus call returns 0 instead of wrapping the unsigned counter.
template <class Key, IID KeyIid, class Style, class Definition, class Grid>
ULONG DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::Release()
{
    // The instance manager owns the instance: the count never deletes it.
    return m_references == 0 ? 0 : --m_references;
}

// Keys are the same only when they are the same instance; the contents are not compared, and a
// null key gives 0.
template <class Key, IID KeyIid, class Style, class Definition, class Grid>
HRESULT DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::isSameKey(IAnalyzerKey* key, int16_t* same)
{
    if (!same)
        return E_POINTER;
    *same = key == static_cast<IAnalyzerKey*>(this) ? 1 : 0;
    return S_OK;
}

// The caller receives a counted reference. Without a grid the call still succeeds and gives null.
template <class Key, IID KeyIid, class Style, class Definition, class Grid>
HRESULT DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::getValueGrid(IDSValueGrid** grid)
{
    if (!grid)
        return E_POINTER;
    *grid = m_grid;
    if (m_grid)
        m_grid->AddRef();
    return S_OK;
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
void DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2 && sender && sender == m_grid) {
        // The link is undone before the hint goes on, so a dependent that asks during the
        // notification already finds no grid.
        m_grid->removeDependent(this);
        m_grid = nullptr;
        notifyDependents(2, data);
    }
}

// Reaches the own style only; a style that belongs to the definition is left alone here.
template <class Key, IID KeyIid, class Style, class Definition, class Grid>
void DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::applySettingsChange(int32_t change)
{
    if (m_ownStyle)
        m_ownStyle->applySettingsChange(change);
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
const DSGridKey* DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::getValueGridKey() const
{
    return m_grid ? m_grid->getKey() : nullptr;
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
void DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::setOwnStyle(Style* style)
{
    // Without this test, setting the current style again would release it before the new reference
    // is added.
    if (style == m_ownStyle)
        return;
    if (m_ownStyle)
        m_ownStyle->release();
    m_ownStyle = nullptr;
    // At group level 0 the definition receives the style and m_ownStyle stays null, so
    // hasOwnSettings answers false. A null style leaves the definition's style as it is.
    if (m_definition && m_definition->getGroupLevel() == 0) {
        if (style)
            m_definition->setStyle(style);
        return;
    }
    m_ownStyle = style;
    if (m_ownStyle)
        m_ownStyle->addReference();
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
Style* DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::getSettings() const
{
    if (m_ownStyle)
        return m_ownStyle;
    return m_definition ? m_definition->getStyle() : nullptr;
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
void DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::releaseOwnStyle()
{
    if (m_ownStyle)
        m_ownStyle->release();
    m_ownStyle = nullptr;
}

// With no maker installed, m_definition keeps its present value, which is null for a new instance.
template <class Key, IID KeyIid, class Style, class Definition, class Grid>
void DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::makeDefinition(const CSObject& reportObject)
{
    if (const DefinitionMaker maker = getDefinitionMaker())
        m_definition = maker(reportObject);
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
uint32_t DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::takeLoadedStyle(Style* style)
{
    if (!style)
        return Status::Ok;
    setOwnStyle(style);
    // The reader handed over one reference. When the instance keeps the style, setOwnStyle has
    // added another, so this one is given up.
    style->release();
    ownStyleLoaded();
    return Status::Ok;
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
uint32_t DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::storeInstance(CSRecordArchive& archive,
    const DSAnalysisInstanceHost& host)
{
    if (!isLoaded())
        return Status::Ok;
    if (const uint32_t status = storeKindRecords(archive))
        return status;
    if (const uint32_t status = getKey().storeKey(archive, host))
        return status;
    // The end record has no fields; it marks where the instance stops, and loadFromRecord looks
    // for its tag.
    if (const uint32_t status = archive.beginRecord(getEndTag(), getEndRecordVersion(), 0))
        return status;
    return archive.endRecord();
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
uint32_t DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::loadFromRecord(CSRecordArchive& archive,
    uint16_t, DSAnalysisInstanceHost& host)
{
    bool ownStyle = false;
    if (const uint32_t status = loadKindRecords(archive, ownStyle))
        return status;
    Style* style = nullptr;
    if (ownStyle) {
        // The style comes before the key that names the object.
        const StyleReader reader = getStyleReader();
        // The style's records stand between the kind's record and the key, so without a reader the
        // load cannot go on to the key.
        if (!reader)
            return ReportError(Status::NotSupported);
        if (const uint32_t status = reader(archive, style))
            return status;
    }
    if (const uint32_t status = getKey().loadFromRecord(archive, host)) {
        // The style is not yet attached to the instance, so its reference must be dropped here or
        // it would leak.
        if (style)
            style->release();
        return status;
    }
    setLoaded();
    // The definition must exist before takeLoadedStyle: setOwnStyle asks it for the group level,
    // and without it would keep the style even for an object at level 0.
    if (getKey().getReportObject())
        makeDefinition(*getKey().getReportObject());
    if (const uint32_t status = takeLoadedStyle(style))
        return status;
    if (const uint32_t status = ReadNextRecord(archive, getEndTag()))
        return status;
    return archive.endRecordRead();
}

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
uint32_t DSAnalysisObjectInstance<Key, KeyIid, Style, Definition, Grid>::loadOwnStyleFromArchive(CSArchive& archive,
    bool ownStyle)
{
    if (!ownStyle)
        return Status::Ok;
    // The definition does the reading in this form, so the caller must have run makeDefinition
    // first.
    if (!m_definition)
        return ReportError(Status::NotSupported);
    Style* style = nullptr;
    if (const uint32_t status = m_definition->loadStyleFromArchive(archive, style))
        return status;
    return takeLoadedStyle(style);
}

// The member bodies are visible only in this source file, so a further kind needs its own
// instantiation here to link.
template class DSAnalysisObjectInstance<IChartKey, IID_IChartKey, DSChartInstanceStyle, DSChartInstanceDefinition,
    DSChartValueGrid>;
template class DSAnalysisObjectInstance<IMapKey, IID_IMapKey, DSMapInstanceStyle, DSMapInstanceDefinition,
    DSMapValueGrid>;
