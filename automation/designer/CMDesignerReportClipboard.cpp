// The designer report interface's clipboard of several report objects:
// the copy offers the objects' archive and the host's two geometry blocks
// (MultiObjectClipboard.h); the paste reads the archive back as untrusted
// input and inserts its objects through one undoable command.
#include "automation/designer/CMDesignerReport.h"

#include "automation/designer/ClipboardArguments.h"
#include "automation/designer/MultiObjectClipboard.h"
#include "automation/designer/ReportObjectListFromVariant.h"
#include "commands/objects/RDPasteMultipleObjectsCommand.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/objects/RDReportObject.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

// An entry without a rectangle: the object takes its default size at the
// drop point.
RECT rectangleOrDropPoint(const std::optional<RECT>& rectangle, const POINT& drop)
{
    return rectangle ? *rectangle : RECT{drop.x, drop.y, drop.x, drop.y};
}

} // namespace

HRESULT CMDesignerReport::XDesignerReport::copyMultiObjectsToClipboard(VARIANT objectList, VARIANT sectionOffsetList)
{
    const AutomationLock lock;
    CMDesignerReport* part = outer();
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = part->reachDefinition(definition); FAILED(result))
        return result;
    RDReportObjectList list;
    if (const HRESULT result = ReportObjectListFromVariant(objectList, *definition, list); FAILED(result))
        return result;
    std::vector<POINT> offsets;
    if (const HRESULT result = OffsetPairsFromVariant(sectionOffsetList, offsets); FAILED(result))
        return result;
    RDClipboardData data;
    if (const HRESULT result = MultiObjectClipboard::copyObjects(list, offsets, data); FAILED(result))
        return result;
    return data.putOnClipboard() ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMDesignerReport::XDesignerReport::pasteMultiObjectsFromClipboard(VARIANT sectionList,
    VARIANT endSectionList, VARIANT contentRectList, VARIANT undroppableObjectIndexList, VARIANT docPtX,
    VARIANT docPtY)
{
    const AutomationLock lock;
    RDReportDocument& document = outer()->getDocument();
    if (!document.allowsAutomationChanges())
        return E_ACCESSDENIED;
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return E_FAIL;
    if (docPtX.vt != VT_I4 || docPtY.vt != VT_I4)
        return E_INVALIDARG;
    const POINT drop{docPtX.lVal, docPtY.lVal};
    const RDClipboardData data = RDClipboardData::fromClipboard();
    // The clipboard is outside input: its count must be one a copy writes
    // before any argument is matched against it.
    uint16_t count = 0;
    {
        RDObjectClipboard::MultiObjectReader reader;
        if (reader.open(data) != 0)
            return E_FAIL;
        count = reader.getCount();
    }
    if (count == 0 || count > MultiObjectClipboard::MaximumObjects)
        return E_FAIL;
    std::vector<RDSection*> sections;
    std::vector<RDSection*> endSections;
    std::vector<std::optional<RECT>> rectangles;
    std::vector<int32_t> undroppable;
    if (HRESULT result = SectionsFromVariant(sectionList, *definition, sections); FAILED(result)
        || FAILED(result = SectionsFromVariant(endSectionList, *definition, endSections))
        || FAILED(result = RectanglesFromVariant(contentRectList, rectangles))
        || FAILED(result = IndexesFromVariant(undroppableObjectIndexList, undroppable)))
        return result;
    // One entry per copied object in every list, and indexes of copied
    // objects only.
    if (sections.size() != count || endSections.size() != count || rectangles.size() != count
        || std::any_of(undroppable.begin(), undroppable.end(),
            [count](int32_t index) { return index < 0 || index >= count; }))
        return E_INVALIDARG;
    const RECT first = rectangleOrDropPoint(rectangles.front(), drop);
    auto command = std::unique_ptr<RDPasteMultipleObjectsCommand>(
        new (std::nothrow) RDPasteMultipleObjectsCommand(&document, &data, sections.front(), first));
    if (!command)
        return E_OUTOFMEMORY;
    for (size_t i = 0; i < count; ++i) {
        const RECT content = rectangleOrDropPoint(rectangles[i], drop);
        command->addEntry(sections[i], content, endSections[i], POINT{content.right, content.bottom});
    }
    for (int32_t index : undroppable)
        command->addSkippedIndex(static_cast<uint16_t>(index));
    bool executed = false;
    // The command reads the clipboard's copy while it performs, before the
    // run returns.
    if (document.executeCommandWithConfirmation(command.release(), executed) != 0)
        return E_FAIL;
    return S_OK;
}
