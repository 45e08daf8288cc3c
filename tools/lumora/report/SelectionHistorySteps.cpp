/*
 * Runs the steps a designer host performs on a selection by calling the report's IDReport
 * interface with VARIANT arrays. The select step stores names in one shared selection; copy,
 * delete, font-size and align then go through onSelection, which looks the names up again, wraps
 * the objects' dispatch proxies in an array and turns the member's HRESULT into a step status.
 * Paste does not read the selection: it rebuilds the rectangles from the clipboard's offset block.
 * Copy, paste and align fall back to the canvas steps when the words, the clipboard or the
 * selection do not fit the selection form.
 */
#include "tools/lumora/report/SelectionHistorySteps.h"

#include "automation/designer/MultiObjectClipboard.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/user/Clipboard.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/report/HistoryStepWords.h"
#include "tools/lumora/report/ObjectInsertHistorySteps.h"
#include "tools/lumora/report/TextHistorySteps.h"
#include "typelib/Lumora/IDReport.h"
#include "typelib/Lumora/ISection.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The selection of the last `select`, by name, and the report it names
// objects of.
struct Selection {
    // Used for comparison only and not dereferenced, so a selection made on another report simply
    // counts as no selection.
    const RDReportDocument* document = nullptr;
    Words names;
};

// One instance for the whole process, built on the first call, which is how a selection outlives
// the step that made it.
Selection& currentSelection()
{
    static Selection selection;
    return selection;
}

// A VARIANT holding an array, freed with the holder.
class ArrayArgument {
public:
    // Starting as VT_EMPTY lets the destructor run harmlessly on a path that returns before an
    // array is made.
    ArrayArgument() { VariantInit(&value); }
    // VariantClear decides by vt what to free, so whoever fills the holder must set vt as soon as
    // parray is in place. For arrays of interfaces it also releases each element.
    ~ArrayArgument() { (void)VariantClear(&value); }
    ArrayArgument(const ArrayArgument&) = delete;
    ArrayArgument& operator=(const ArrayArgument&) = delete;
    VARIANT value;
};

// The selected objects as a host passes them (VT_ARRAY | VT_DISPATCH); a
// status, with `problem` set when the selection is empty or names an
// object the report no longer has.
uint32_t selectedObjects(RDReportDocument& document, const char* step, ArrayArgument& list,
    std::vector<RDReportObject*>& objects, std::string& problem)
{
    // Names are resolved at every step instead of keeping object pointers, so an object that has
    // gone since the select gives a refusal, not a stale pointer.
    const Selection& selection = currentSelection();
    if (selection.document != &document || selection.names.empty())
        return RefuseHistoryStep(problem, std::string(step) + " works on the selection: select OBJECT... first");
    for (const std::string& name : selection.names) {
        RDReportObject* object = FindHistoryObject(document, name);
        if (!object)
            return RefuseHistoryStep(problem, "the selection's " + name + " is no longer in the report");
        objects.push_back(object);
    }
    list.value.parray = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(objects.size()));
    if (!list.value.parray)
        return ReportError(Status::MemoryFull);
    // Set before the elements are filled in, so the early return in the loop still frees the
    // array.
    list.value.vt = VT_ARRAY | VT_DISPATCH;
    for (LONG i = 0; i < static_cast<LONG>(objects.size()); ++i) {
        // SafeArrayPutElement takes its own reference on the interface, which the array gives back
        // when it is destroyed; the proxy pointer is not released here.
        IDispatch* proxy = objects[static_cast<size_t>(i)]->getProxyDispatch(FALSE);
        if (!proxy || FAILED(SafeArrayPutElement(list.value.parray, &i, proxy)))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

// A two-dimensional VT_I4 array of the rows.
uint32_t rowArgument(ArrayArgument& list, const std::vector<std::vector<LONG>>& rows, ULONG columns)
{
    // The first dimension counts rows and the second columns, both from 0. Every row must hold at
    // least `columns` values, as the loop below reads them unchecked.
    const SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(rows.size()), 0}, {columns, 0}};
    list.value.parray = SafeArrayCreate(VT_I4, 2, bounds);
    if (!list.value.parray)
        return ReportError(Status::MemoryFull);
    list.value.vt = VT_ARRAY | VT_I4;
    for (LONG r = 0; r < static_cast<LONG>(rows.size()); ++r) {
        for (LONG c = 0; c < static_cast<LONG>(columns); ++c) {
            const LONG indexes[2] = {r, c};
            // For VT_I4 the element is passed by address and its value copied, so the rows may go
            // away once the array is filled.
            const LONG& value = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (FAILED(SafeArrayPutElement(list.value.parray, indexes, &value)))
                return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

// Fetches the report's IDReport into `designer`, which is changed only on success. The reference
// obtained goes to the ComPtr through adopt and is not released here.
uint32_t designerOf(RDReportDocument& document, ComPtr<IDReport>& designer)
{
    IDReport* found = nullptr;
    if (FAILED(document.queryInterfaceAndActivate(IID_IDReport, reinterpret_cast<void**>(&found))) || !found)
        return ReportError(Status::NotSupported);
    designer = ComPtr<IDReport>::adopt(found);
    return 0;
}

// What a member answered, as the step's status: a reported status as
// itself, memory as 14594, anything else refused with the member named.
uint32_t statusOf(HRESULT result, const char* member, std::string& problem)
{
    if (SUCCEEDED(result))
        return 0;
    const auto bits = static_cast<uint32_t>(result);
    // Reported statuses travel as 0x80040000 plus 0x200 plus the status, since COM keeps the codes
    // below 0x200 of this facility for itself. For example 0x80043B02 gives 0x3B02 - 0x200 =
    // 0x3902, which is 14594.
    if ((bits & 0xFFFF0000u) == 0x80040000u && (bits & 0xFFFFu) >= 0x200u)
        return (bits & 0xFFFFu) - 0x200u;
    // E_OUTOFMEMORY is 0x8007000E, another facility, so the test above does not catch it.
    if (result == E_OUTOFMEMORY)
        return ReportError(Status::MemoryFull);
    char text[80];
    std::snprintf(text, sizeof text, "%s answered 0x%08X", member, bits);
    return RefuseHistoryStep(problem, text);
}

// Runs `call` with the designer interface and the selection's array.
template <typename Call>
uint32_t onSelection(RDReportDocument& document, const char* step, const char* member, std::string& problem, Call call)
{
    // Declared outside the call so that the array and its references last until the member has
    // answered.
    ArrayArgument list;
    std::vector<RDReportObject*> objects;
    if (const uint32_t status = selectedObjects(document, step, list, objects, problem))
        return status;
    ComPtr<IDReport> designer;
    if (const uint32_t status = designerOf(document, designer))
        return status;
    // The callback also gets the plain object pointers, in the array's order, because copy has to
    // measure their bounds.
    return statusOf(call(*designer, list.value, objects), member, problem);
}

// Reads a little-endian 16-bit value: the bytes 02 01 give 0x0102, or 258. There is no range
// check, so the caller must have checked the block's size.
uint16_t wordAt(const std::vector<uint8_t>& block, size_t at)
{
    return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
}

// Reads a little-endian 32-bit value, also unchecked. The bytes are gathered unsigned and
// converted at the end, so FF FF FF FF becomes -1 and negative coordinates survive.
LONG longAt(const std::vector<uint8_t>& block, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(block[at + i]) << (8 * i);
    return static_cast<LONG>(value);
}

} // namespace

// Checks every name before storing any, so a refused select leaves the earlier selection in force.
uint32_t RunSelectStep(RDReportDocument& document, const Words& words, HistoryStepOutcome&, std::string& problem)
{
    if (words.empty())
        return RefuseHistoryStep(problem, std::string("select takes ") + SelectStepOperands);
    for (const std::string& name : words) {
        const RDReportObject* object = FindHistoryObject(document, name);
        if (!object)
            return RefuseHistoryStep(problem, "the report has no object " + name);
        // Counts over the whole list, so a repeated name is refused at its first occurrence. The
        // comparison is of the exact spelling.
        if (std::count(words.begin(), words.end(), name) > 1)
            return RefuseHistoryStep(problem, "select names " + name + " twice");
    }
    currentSelection() = Selection{&document, words};
    return 0;
}

uint32_t RunSelectionCopyStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    // Words name the objects directly, which is the canvas copy; the stored selection is neither
    // used nor changed.
    if (!words.empty())
        return RunCopyStep(document, words, outcome, problem);
    return onSelection(document, "copy", "copyMultiObjectsToClipboard", problem,
        [](IDReport& designer, VARIANT& list, const std::vector<RDReportObject*>& objects) {
            // Each object's offset from the selection's top-left corner.
            LONG left = objects.front()->getBounds().left;
            // The minima start from the first object, not from 0, which would otherwise win for
            // any selection lying away from the origin.
            LONG top = objects.front()->getBounds().top;
            for (const RDReportObject* object : objects) {
                left = std::min(left, object->getBounds().left);
                top = std::min(top, object->getBounds().top);
            }
            // Objects at (500, 300) and (200, 700) have their common corner at (200, 300) and give
            // the rows {300, 0} and {0, 400}. The rows must keep the order of the object array.
            std::vector<std::vector<LONG>> offsets;
            for (const RDReportObject* object : objects)
                offsets.push_back({object->getBounds().left - left, object->getBounds().top - top});
            ArrayArgument pairs;
            // The callback answers with an HRESULT, so a failed array is reported as
            // E_OUTOFMEMORY, which statusOf turns back into the memory status.
            if (rowArgument(pairs, offsets, 2) != 0)
                return E_OUTOFMEMORY;
            return designer.copyMultiObjectsToClipboard(list, pairs.value);
        });
}

uint32_t RunSelectionPasteStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    std::vector<uint8_t> offsets;
    // Only a copy made through the designer interface has the host's
    // rectangles.
    if (!GetClipboardBytes(MultiObjectClipboard::sectionOffsetFormat(), offsets))
        return RunPasteStep(document, words, outcome, problem);
    int32_t x = 0;
    int32_t y = 0;
    // The word count is tested first, and the next condition stops at a null section, so words[1]
    // and words[2] are read only when three words were given.
    RDSection* section = words.size() == 3 ? FindHistorySection(document, words[0]) : nullptr;
    if (!section || !ReadHistoryNumber(words[1], 0, HistoryMaximumTwips, x)
        || !ReadHistoryNumber(words[2], 0, HistoryMaximumTwips, y))
        return RefuseHistoryStep(problem, std::string("paste takes ") + PasteStepOperands
                + ", SECTION an index of the report's sections, X and Y whole twips from 0 to 31680");
    // The block must have exactly the expected size before anything is read from it, because
    // wordAt and longAt do not check. A wrong size counts as 0 objects and is refused below.
    const uint16_t count = offsets.size() == MultiObjectClipboard::OffsetBlockSize ? wordAt(offsets, 0) : 0;
    if (count == 0 || count > MultiObjectClipboard::MaximumObjects)
        return RefuseHistoryStep(problem, "the clipboard's copy of several objects is damaged");
    std::vector<std::vector<LONG>> rectangles;
    LONG left = 0;
    LONG top = 0;
    for (uint16_t i = 0; i < count; ++i) {
        // Each rectangle takes 16 bytes, four longs, so the third one (i = 2) starts 32 bytes
        // after RectanglesAt.
        const size_t at = MultiObjectClipboard::RectanglesAt + 16 * static_cast<size_t>(i);
        rectangles.push_back({longAt(offsets, at), longAt(offsets, at + 4), longAt(offsets, at + 8),
            longAt(offsets, at + 12)});
        // The first rectangle sets the minima; comparing it with the initial 0 would pull the
        // corner to the origin.
        left = i == 0 ? rectangles.back()[0] : std::min(left, rectangles.back()[0]);
        top = i == 0 ? rectangles.back()[1] : std::min(top, rectangles.back()[1]);
    }
    // The copy keeps its layout with its top-left corner at X, Y.
    for (std::vector<LONG>& rectangle : rectangles) {
        // Even places are horizontal edges and odd ones vertical, so both edges of a pair move
        // alike and sizes stay. With the corner at (200, 300) and a paste at 1000, 500, the
        // rectangle 500, 300, 900, 600 becomes 1300, 500, 1700, 800.
        for (size_t k = 0; k < 4; ++k)
            rectangle[k] += k % 2 == 0 ? x - left : y - top;
    }
    ArrayArgument sections;
    // One element for each pasted object, all naming the same section: a copy goes into SECTION
    // whatever sections its objects came from.
    sections.value.parray = SafeArrayCreateVector(VT_UNKNOWN, 0, count);
    if (!sections.value.parray)
        return ReportError(Status::MemoryFull);
    sections.value.vt = VT_ARRAY | VT_UNKNOWN;
    // Fetched once and tested inside the loop, which runs at least once because count is not 0
    // here. The array takes its own reference for each element.
    auto* face = static_cast<IUnknown*>(section->getProxyInterface(IID_ISection, FALSE));
    for (LONG i = 0; i < count; ++i) {
        if (!face || FAILED(SafeArrayPutElement(sections.value.parray, &i, face)))
            return ReportError(Status::MemoryFull);
    }
    ArrayArgument rects;
    if (const uint32_t status = rowArgument(rects, rectangles, 4))
        return status;
    ArrayArgument undroppable;
    undroppable.value.parray = SafeArrayCreateVector(VT_I4, 0, 0);
    undroppable.value.vt = VT_ARRAY | VT_I4;
    VARIANT dropX;
    VariantInit(&dropX);
    dropX.vt = VT_I4;
    dropX.lVal = x;
    // Copied for its type; only the value differs. A VT_I4 owns nothing, so neither variant needs
    // clearing.
    VARIANT dropY = dropX;
    dropY.lVal = y;
    ComPtr<IDReport> designer;
    if (const uint32_t status = designerOf(document, designer))
        return status;
    return statusOf(designer->pasteMultiObjectsFromClipboard(sections.value, sections.value, rects.value,
                        undroppable.value, dropX, dropY),
        "pasteMultiObjectsFromClipboard", problem);
}

uint32_t RunDeleteStep(RDReportDocument& document, const Words& words, HistoryStepOutcome&, std::string& problem)
{
    if (!words.empty())
        return RefuseHistoryStep(problem, "delete takes no words: it deletes the selection");
    const uint32_t status = onSelection(document, "delete", "deleteReportObjects", problem,
        [](IDReport& designer, VARIANT& list, const std::vector<RDReportObject*>&) {
            return designer.deleteReportObjects(list);
        });
    // Cleared only after a successful delete, since the names no longer stand for anything. A
    // failed delete keeps the selection for another try; after a successful one a new select is
    // needed.
    if (status == 0)
        currentSelection().names.clear();
    return status;
}

uint32_t RunFontSizeStep(RDReportDocument& document, const Words& words, HistoryStepOutcome&, std::string& problem)
{
    int32_t size = 0;
    // The upper bound also keeps the size within the SHORT the interface member takes.
    if (words.size() != 1 || !ReadHistoryNumber(words[0], 1, 1638, size))
        return RefuseHistoryStep(problem, "font-size takes POINTS, a whole number from 1 to 1638");
    return onSelection(document, "font-size", "changeMultipleObjectFontSize", problem,
        [size](IDReport& designer, VARIANT& list, const std::vector<RDReportObject*>&) {
            return designer.changeMultipleObjectFontSize(list, static_cast<SHORT>(size));
        });
}

uint32_t RunSelectionAlignStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const std::pair<const char*, LMAlignment> modes[] = {
        {"default", lmDefaultAlign},
        {"left", lmLeftAlign},
        {"centre", lmHorCenterAlign},
        {"right", lmRightAlign},
        {"justified", lmJustified},
    };
    // One word names a mode for the selection; without one the words are
    // the canvas step's.
    const Selection& selection = currentSelection();
    // After a select, `align left` is handled here, while `align Text1 left` goes to the canvas
    // step. A lone mode word without a selection goes there too and is refused, as that step needs
    // at least two words.
    if (words.size() != 1 || selection.document != &document || selection.names.empty())
        return RunAlignStep(document, words, outcome, problem);
    // words[0] is a std::string, so this compares the characters and not the pointers.
    const auto mode = std::find_if(std::begin(modes), std::end(modes),
        [&words](const auto& entry) { return words[0] == entry.first; });
    if (mode == std::end(modes))
        return RefuseHistoryStep(problem, std::string("align takes ") + SelectionAlignStepOperands);
    // The captured iterator points into the local table, which is still alive because onSelection
    // makes the call before it returns.
    return onSelection(document, "align", "changeMultipleObjectAlignment", problem,
        [mode](IDReport& designer, VARIANT& list, const std::vector<RDReportObject*>&) {
            return designer.changeMultipleObjectAlignment(list, mode->second);
        });
}
