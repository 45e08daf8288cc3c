// The grid options of a cross-tab: one table says for each option how it
// is read and written on the model, and which hint announces its change.
#include "automation/reportobjects/RDCrossTabObjectProxy.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"

#include <array>

namespace {

// A cross-tab's grid or cell-margin display changed.
constexpr int32_t crossTabGridDisplayHint = 1035;

struct CrossTabGridOptionEntry {
    DISPID dispid;
    int32_t hint;
    // Whether a contents record goes with the hint.
    bool contentsRecord;
    // Whether the section is tested before the sinks are asked.
    bool sectionFirst;
    uint32_t (*read)(const RDCrossTabObject& object);
    void (*write)(RDCrossTabObject& object, uint32_t value);
};

RDGridStyle& crossTabStyleOf(const RDCrossTabObject& object)
{
    return *object.getStyle();
}

const std::array<CrossTabGridOptionEntry, 10> crossTabGridOptions{{
    {0x245, crossTabGridDisplayHint, false, false,
        [](const RDCrossTabObject& object) -> uint32_t { return object.getShowGrid() ? 1 : 0; },
        [](RDCrossTabObject& object, uint32_t value) {
            // The switch hides or shows every grid line at once; each line
            // keeps its own setting.
            object.setShowGridSwitch(value != 0);
            object.setShowGrid(value != 0);
        }},
    {0x246, crossTabGridDisplayHint, false, false,
        [](const RDCrossTabObject& object) -> uint32_t { return object.getShowCellMargins() ? 1 : 0; },
        [](RDCrossTabObject& object, uint32_t value) {
            object.setShowCellMargins(value != 0);
            (void)object.updateLayout();
        }},
    {0x247, RDEditHints::ObjectContents, true, false,
        [](const RDCrossTabObject& object) -> uint32_t { return crossTabStyleOf(object).suppressEmptyRows; },
        [](RDCrossTabObject& object, uint32_t value) { crossTabStyleOf(object).suppressEmptyRows = uint16_t(value); }},
    {0x248, RDEditHints::ObjectContents, true, false,
        [](const RDCrossTabObject& object) -> uint32_t { return crossTabStyleOf(object).suppressEmptyColumns; },
        [](RDCrossTabObject& object, uint32_t value) { crossTabStyleOf(object).suppressEmptyColumns = uint16_t(value); }},
    {0x249, RDEditHints::ObjectContents, true, false,
        [](const RDCrossTabObject& object) -> uint32_t { return crossTabStyleOf(object).keepColumnsTogether; },
        [](RDCrossTabObject& object, uint32_t value) { crossTabStyleOf(object).keepColumnsTogether = uint16_t(value); }},
    {0x24A, RDEditHints::ObjectContents, true, true,
        [](const RDCrossTabObject& object) -> uint32_t { return crossTabStyleOf(object).isRowGrandTotalSuppressed(); },
        [](RDCrossTabObject& object, uint32_t value) { crossTabStyleOf(object).setRowGrandTotalSuppressed(value != 0); }},
    {0x24B, RDEditHints::ObjectContents, true, false,
        [](const RDCrossTabObject& object) -> uint32_t { return crossTabStyleOf(object).isColumnGrandTotalSuppressed(); },
        [](RDCrossTabObject& object, uint32_t value) { crossTabStyleOf(object).setColumnGrandTotalSuppressed(value != 0); }},
    {0x24C, RDEditHints::FieldFontColour, false, false,
        [](const RDCrossTabObject& object) { return object.getRowGrandTotalColour(); },
        [](RDCrossTabObject& object, uint32_t value) { object.setRowGrandTotalColour(value); }},
    {0x24D, RDEditHints::FieldFontColour, false, false,
        [](const RDCrossTabObject& object) { return object.getColumnGrandTotalColour(); },
        [](RDCrossTabObject& object, uint32_t value) { object.setColumnGrandTotalColour(value); }},
    {0x24E, RDEditHints::FieldFontColour, false, false,
        [](const RDCrossTabObject& object) -> uint32_t { return crossTabStyleOf(object).repeatRowLabels; },
        [](RDCrossTabObject& object, uint32_t value) { crossTabStyleOf(object).repeatRowLabels = uint16_t(value); }},
}};

const CrossTabGridOptionEntry& crossTabOptionEntry(RDCrossTabObjectProxy::GridOption option)
{
    return crossTabGridOptions[static_cast<size_t>(option)];
}

} // namespace

HRESULT RDCrossTabObjectProxy::getGridOption(GridOption option, uint32_t& value)
{
    RDCrossTabObject* object = nullptr;
    if (const HRESULT reached = reachCrossTab(object); FAILED(reached))
        return reached;
    value = crossTabOptionEntry(option).read(*object);
    return S_OK;
}

HRESULT RDCrossTabObjectProxy::getFlagOption(GridOption option, VARIANT_BOOL* value)
{
    return runGet([&] {
        if (!value)
            return E_POINTER;
        uint32_t stored = 0;
        if (const HRESULT read = getGridOption(option, stored); FAILED(read))
            return read;
        *value = stored != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT RDCrossTabObjectProxy::getColourOption(GridOption option, LONG* value)
{
    return runGet([&] {
        if (!value)
            return E_POINTER;
        uint32_t stored = 0;
        if (const HRESULT read = getGridOption(option, stored); FAILED(read))
            return read;
        *value = static_cast<LONG>(stored);
        return S_OK;
    });
}

HRESULT RDCrossTabObjectProxy::putGridOption(GridOption option, uint32_t value)
{
    const CrossTabGridOptionEntry& entry = crossTabOptionEntry(option);
    return runGet([&] {
        RDCrossTabObject* object = nullptr;
        if (const HRESULT reached = reachCrossTab(object); FAILED(reached))
            return reached;
        if (entry.sectionFirst)
            if (const HRESULT open = testSection(*object, EditableSection); FAILED(open))
                return open;
        if (!requestEdit(entry.dispid))
            return S_OK;
        if (!entry.sectionFirst)
            if (const HRESULT open = testSection(*object, EditableSection); FAILED(open))
                return open;
        if (entry.read(*object) == value)
            return S_OK;
        auto* document = dynamic_cast<RDReportDocument*>(getDocument());
        if (!document)
            return E_POINTER;
        if (const HRESULT cleaned = document->cleanUndoStack(IID_ICrossTabObject); FAILED(cleaned))
            return cleaned;
        entry.write(*object, value);
        if (entry.contentsRecord) {
            RDChangeObjectContentsData record(object);
            document->fireChange(nullptr, entry.hint, &record);
        } else {
            document->fireChange(nullptr, entry.hint, nullptr);
        }
        document->setModified(TRUE, FALSE);
        return S_OK;
    });
}
