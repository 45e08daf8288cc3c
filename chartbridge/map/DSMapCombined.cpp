// Combined maps: rows that stand for groups of regions (named groups of a
// geographic field, OLAP members above the layers' level) are expanded to
// their member regions, which the control binds; the members of each row
// are then merged into one region of a layer of their own.
#include "chartbridge/map/DSMapXControl.h"

#include "chartbridge/map/DSCombinedValueGrid.h"
#include "chartbridge/map/DSMapUnits.h"
#include "platform/com/Bstr.h"
#include "report/datasources/IDSValueGrid.h"
#include "totals/instances/DSMapInstance.h"

#include <algorithm>
#include <new>

using namespace dsmap;

namespace {

// The double-quoted values of an `in "…", "…"` condition: past the first
// quote, each value runs to the next quote, and the next value begins after
// that quote, its comma, blank and opening quote. Nothing is read past the
// end of the text.
void quotedValues(const CString& condition, std::vector<CString>& names)
{
    const std::u16string text(condition.GetString());
    size_t at = text.find(u'"');
    // With no quote in the text, at becomes 0, the first search in the loop fails as well, and no
    // name is added.
    at = at == std::u16string::npos ? 0 : at + 1;
    while (at < text.size()) {
        const size_t closing = text.find(u'"', at);
        if (closing == std::u16string::npos)
            break;
        names.emplace_back(text.substr(at, closing - at).c_str());
        // The step of 4 relies on the exact separator of quote, comma, blank, quote. For in "A",
        // "BC" the first value starts at 4 and its closing quote is at 5, so the next starts at 9
        // and closes at 11; at then becomes 15, past the length of 12, and the loop ends.
        at = closing + 4;
    }
}

} // namespace

// Appends to names without clearing it. A row name that matches no group still returns 0 and adds
// nothing; if several groups carry the name, the values of each are appended.
uint32_t DSMapXControl::splitNamedGroup(const CString& rowName, std::vector<CString>& names) const
{
    const DSMapInstanceDefinition* definition = m_currentInstance ? m_currentInstance->getDefinition() : nullptr;
    if (!definition || !definition->firstConditionIsSpecified())
        return NotSupported;
    for (const auto& [name, condition] : definition->getNamedGroups())
        if (name == rowName)
            quotedValues(condition, names);
    return 0;
}

// Leaves the lookup to the definition, which receives the control's data context. The status comes
// back unchanged, and both builders below stop at the first one that is not 0.
uint32_t DSMapXControl::splitOlapMember(const CString& rowName, int32_t level, std::vector<CString>& names) const
{
    const DSMapInstanceDefinition* definition = m_currentInstance ? m_currentInstance->getDefinition() : nullptr;
    if (!definition)
        return NotSupported;
    return definition->getDescendants(rowName, level, m_dataContext, names);
}

// Replaces whatever grid held before anything else is checked. A null source or a missing
// definition therefore yields a new grid without added values and status 0, while a failed split
// returns its status and leaves the rows added so far in grid.
uint32_t DSMapXControl::buildCombinedGrid(IDSValueGrid* source, std::unique_ptr<DSCombinedValueGrid>& grid,
    int32_t level)
{
    grid.reset(new (std::nothrow) DSCombinedValueGrid());
    if (!grid)
        return MemoryFull;
    const DSMapInstanceDefinition* definition = m_currentInstance ? m_currentInstance->getDefinition() : nullptr;
    if (!source || !definition)
        return 0;
    const bool olap = definition->isOlapKind();
    const bool namedGroups = definition->usesGroupCondition();
    const int32_t columns = gridCount(source, false);
    for (int32_t row = 0; row < gridCount(source, true); ++row) {
        std::vector<CString> names;
        const CString rowName = gridLabel(source, row, true);
        uint32_t status = 0;
        // The group condition is tested first, so it wins when both flags are set. With neither
        // set, names stays empty and the row adds nothing to the grid.
        if (namedGroups)
            status = splitNamedGroup(rowName, names);
        else if (olap)
            status = splitOlapMember(rowName, level, names);
        if (status)
            return status;
        for (const CString& name : names) {
            const int32_t member = grid->rowOf(name);
            for (int32_t column = 0; column < columns; ++column) {
                const int32_t to = grid->columnOf(gridLabel(source, column, false));
                VARIANT cell;
                VariantInit(&cell);
                // A cell counts only if the call returns S_OK and the type is VT_R8; otherwise 0.0
                // is used. The value is passed whole to each member and not shared out: a row of
                // 12 with members A and B adds 12 to A and 12 to B.
                const double value = source->getValue(row, column, &cell) == S_OK && cell.vt == VT_R8 ? cell.dblVal : 0.0;
                VariantClear(&cell);
                grid->add(member, to, value);
            }
        }
    }
    return 0;
}

// Works on the bound map: m_layer must hold the regions and m_dataset must give their names in
// field 1. Each row scans the features of m_layer again, so the cost is rows times features.
// Errors raised by the control are not caught here and reach the caller.
uint32_t DSMapXControl::buildCombinedLayer(IDSValueGrid* source, const CMapXLayer& layer)
{
    const DSMapInstanceDefinition* definition = m_currentInstance ? m_currentInstance->getDefinition() : nullptr;
    if (!source || !definition)
        return 0;
    const CMapXFeatures all = m_layer.AllFeatures();
    const CMapXFeatureFactory factory = m_control.GetFeatureFactory();
    for (int32_t row = 0; row < gridCount(source, true); ++row) {
        const CString rowName = gridLabel(source, row, true);
        std::vector<CString> names;
        const uint32_t status = definition->isOlapKind() ? splitOlapMember(rowName, m_combinedLevel, names)
                                                         : splitNamedGroup(rowName, names);
        if (status)
            return status;
        const CMapXFeatures members = m_layer.NoFeatures();
        for (int32_t n = 1; n <= all.GetCount(); ++n) {
            const CMapXFeature feature = all.Item(n);
            VARIANT name = m_dataset.GetFeatureValue(feature, 1);
            // Field 1 has to equal one of the row's names; a null string counts as an empty name.
            // The result is kept in a bool because the variant, and the string in it, is cleared
            // before the feature is added.
            const bool member = name.vt == VT_BSTR
                && std::find(names.begin(), names.end(), CString(name.bstrVal ? name.bstrVal : u"")) != names.end();
            VariantClear(&name);
            if (member)
                members.Add(feature);
        }
        // A row whose names match no region gets no feature in the new layer, and CombineFeatures
        // is not called with an empty set.
        if (members.GetCount() == 0)
            continue;
        const CMapXFeature combined = factory.CombineFeatures(members);
        // The merged region takes the row's own name as its key, not the name of one of its
        // members.
        combined.SetKeyValue(rowName);
        static_cast<void>(layer.AddFeature(combined));
    }
    return 0;
}

bool DSMapXControl::isOlapLevelMap() const
{
    const DSMapInstance* instance = m_currentInstance;
    const DSMapInstanceDefinition* definition = instance ? instance->getDefinition() : nullptr;
    const DSGeoset* geoset = instance ? instance->getGeoset() : nullptr;
    // The order of the tests matters: definition and geoset are checked for null before they are
    // used, and a non-null definition implies a non-null instance for the last test.
    return definition && geoset && geoset->getLayerCount() > 0 && definition->isOlapKind() && definition->reachesCube()
        && definition->getLevelSearchSetting() != 1 && definition->getLevelsBelowRows() >= 1 && instance->lastWord != 0;
}
