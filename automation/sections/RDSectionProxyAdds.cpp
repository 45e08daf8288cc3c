/*
 * Adds field, blob field, text, line and box objects to a report section for automation callers,
 * changing the report directly and not through undoable commands. An XSection member takes the
 * automation lock, clears the caller's result pointer and passes on to the outer proxy. There
 * reachForAdd admits a section in design state, a create step builds an object that no section
 * holds yet, and finishAdd places it or deletes it. Placement grows the section when the object
 * needs more height and then cleans the undo stack. reachForAdd and finishAdd also serve the chart
 * and cross-tab adds.
 */
#include "automation/sections/RDSectionProxy.h"

#include "automation/areas/SectionNames.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/printers/Printer.h"
#include "platform/nls/CharacterTypes.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/fieldformats/FieldObjectPercentFormat.h"
#include "objects/formats/objectformats/NewObjectFormats.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// "Error in File %1s:\nInvalid value type." for a field of the wrong kind.
constexpr uint32_t invalidValueTypeString = 30468;
// A field read while records are read repeats its value: its object is
// made wider than its sample.
constexpr double recurringWidthFactor = 1.350000023841858;
// Sizes are 16-bit in the stored layout; a wider field clamps there
// instead of wrapping to a small width.
constexpr int32_t largestFieldWidth = UINT16_MAX;
// The lines and boxes of an add: single line, 20 twips thick, black.
constexpr int32_t addedLineStyle = 1;
constexpr int32_t addedLineThickness = 20;
constexpr uint32_t addedLineColour = 0;
// Passed for boxes only, since a line has no inside to fill.
constexpr uint32_t noFillColour = 0xFFFFFFFF;

// Compares by identity, not by name or content. finishAdd uses the answer to decide whether a
// failed add still owns its object.
bool sectionHolds(const RDSection& section, const RDReportObject* object)
{
    for (int32_t i = 0; i < section.getObjectCount(); ++i)
        if (section.getObject(i) == object)
            return true;
    return false;
}

// Releases the hold VariantToFieldDefinition took, on every path.
class HeldFieldArgument {
public:
    HeldFieldArgument() = default;
    // A copy would release the same hold a second time, so copying is ruled out.
    HeldFieldArgument(const HeldFieldArgument&) = delete;
    HeldFieldArgument& operator=(const HeldFieldArgument&) = delete;
    ~HeldFieldArgument()
    {
        // Both tests matter: the conversion can fail before it sets a field, or report through
        // held that it took no hold to give back.
        if (held && field)
            field->releaseHold();
    }
    RDFieldDefinition* field = nullptr;
    bool held = false;
};

} // namespace

// Gate for changes made without a command: adds and deletes by automation pass through here first.
// On success both references are set; a section outside design state gives E_ACCESSDENIED, which
// callers must return before they build anything.
HRESULT RDSectionProxy::reachForAdd(RDSection*& section, RDReportDocument*& document) const
{
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    return (section->getState() & RDSection::DesignState) != 0 ? S_OK : E_ACCESSDENIED;
}

// Inserts the object, grows the section and then cleans the undo stack, in that order. A failure
// can come before or after the insertion, so a failing result alone does not tell who owns the
// object; finishAdd checks that.
HRESULT RDSectionProxy::placeNewObject(RDReportObject* object, LONG left, LONG top, LONG width, LONG height)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    RDReportDefinition* definition = section->getReportDefinition();
    if (!object || !definition)
        return E_POINTER;
    // Turns position and size into edges: left 100, top 50, width 1440 and height 200 give the
    // rectangle 100, 50, 1540, 250.
    const RECT bounds{left, top, left + width, top + height};
    if (const uint32_t status =
            definition->insertReportObject(object, section, bounds, RDReportDefinition::AppendObjectIndex))
        return SetAutomationErrorFromStatus(IID_ISection, status);
    // Only growth: the section keeps any height it had above its objects.
    const int32_t needed = section->getMinimumHeight(true);
    // The minimum is read after the insertion so that it counts the new object. With 500 needed, a
    // section of 300 grows to 500 and one of 800 stays at 800.
    if (needed > section->getHeight())
        definition->changeSectionHeight(section, needed, false);
    // The insertion was made without a command, so the undo entries of the top-level document are
    // cleaned once the change is in.
    return document->getTopLevelReportDocument()->cleanUndoStack(IID_ISection);
}

// Takes over the object in every case: it ends up in the section or is deleted here. Callers must
// not touch their pointer after a failure. The last query can also fail, and then the object stays
// placed although no interface is returned.
HRESULT RDSectionProxy::finishAdd(RDReportObject* object, LONG left, LONG top, LONG width, LONG height,
    IDispatch** result)
{
    const HRESULT placed = placeNewObject(object, left, top, width, height);
    if (FAILED(placed)) {
        // Placement can fail after the insertion, when the undo stack is cleaned. The section then
        // holds the object, and deleting it would leave a dangling pointer in the section's list.
        RDSection* section = getSection();
        if (!section || !sectionHolds(*section, object))
            delete object;
        return placed;
    }
    return QueryReportObjectInterface(*object, IID_IDispatch, reinterpret_cast<void**>(result));
}

// Builds a sized but unplaced object for the field and hands it to the caller, who must pass it to
// finishAdd. On failure made stays null and nothing is left to free.
HRESULT RDSectionProxy::createFieldObject(RDFieldDefinition* field, int32_t fontKind, RDReportObject*& made)
{
    made = nullptr;
    RDSection* section = getSection();
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    if (!definition)
        return E_POINTER;
    // A blob field shows a picture, so it needs no font, format or text measure and starts as a
    // square of fixed size.
    if (field->getValueType() == RDFieldDefinitionInterface::BlobType) {
        auto* object = new (std::nothrow) RDBlobFieldObject(section, field);
        if (!object)
            return E_OUTOFMEMORY;
        object->setSize(SIZE{RDBlobFieldObject::DefaultNaturalExtent, RDBlobFieldObject::DefaultNaturalExtent});
        made = object;
        return S_OK;
    }
    LogicalFont* font = NewObjectFonts::getFont(definition, fontKind);
    if (!font)
        return E_OUTOFMEMORY;
    // A summary shows the records of the section it stands in: one taken
    // elsewhere becomes the same summary of this section's area pair.
    auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(field);
    // A summary without an area pair, or one already on this section's pair, is used as it is.
    // Otherwise the field manager supplies the summary for this pair.
    if (summary && summary->getAreaPair() && summary->getAreaPair() != section->getAreaPair()) {
        auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        RDSummaryFieldDefinition* moved = nullptr;
        if (!fields)
            return E_POINTER;
        if (const uint32_t status = fields->moveSummaryField(summary, section->getAreaPair(), moved))
            return SetAutomationErrorFromStatus(IID_ISection, status);
        if (!moved)
            return E_OUTOFMEMORY;
        // Both variables must follow the move: the object, the percentage test and the reading
        // test below have to see the summary that is really shown.
        field = moved;
        summary = moved;
    }
    auto* object =
        new (std::nothrow) RDFieldObject(section, field, font, NewObjectFonts::getColour(fontKind), true);
    if (!object)
        return E_OUTOFMEMORY;
    // A status of 0 means success. The percent format goes on after the general one, so that the
    // general format cannot overwrite it.
    uint32_t status = NewObjectFormats::applyToField(*object);
    // A percentage shows its share with the percent sign, not as the amount.
    if (!status && summary && summary->isPercentageSummary())
        status = ResetPercentFieldFormat(*object, true);
    if (status) {
        delete object;
        return SetAutomationErrorFromStatus(IID_ISection, status);
    }
    SIZE size{0, 0};
    (void)object->getNaturalSize(size);
    // Width and height fall back separately, so a field that measures 0 by 230 becomes 1440 by
    // 230.
    int32_t width = size.cx > 0 ? size.cx : 1440;
    const int32_t height = size.cy > 0 ? size.cy : 200;
    // A width of 1440 becomes 1944. A width of 50000 would become 67500 and is held at 65535; the
    // product is formed as a double, so it cannot overflow before the clamp.
    if (field->isWhileReadingRecords())
        width = static_cast<int32_t>(std::min<double>(width * recurringWidthFactor, largestFieldWidth));
    object->setSize(SIZE{width, height});
    made = object;
    return S_OK;
}

// Serves both field adds; blob tells which kind of field the caller's member accepts.
HRESULT RDSectionProxy::addFieldObject(const VARIANT& field, bool blob, LONG left, LONG top, IDispatch** result)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    // Declared before the conversion so that the hold lasts until the object is placed and is
    // released on the early returns too.
    HeldFieldArgument argument;
    if (!VariantToFieldDefinition(document, field, argument.field, argument.held))
        return E_INVALIDARG;
    // The test works both ways: a blob field is refused by the plain add, and a field of another
    // type by the blob add.
    if ((argument.field->getValueType() == RDFieldDefinitionInterface::BlobType) != blob)
        return SetAutomationErrorFromStringId(IID_ISection, invalidValueTypeString);
    RDReportObject* made = nullptr;
    const int32_t fontKind =
        argument.field->isGroupNameField() ? NewObjectFonts::GroupNameFieldKind : NewObjectFonts::FieldKind;
    if (HRESULT created = createFieldObject(argument.field, fontKind, made); FAILED(created))
        return created;
    return finishAdd(made, left, top, made->getWidth(), made->getHeight(), result);
}

// Builds an unplaced text object sized to its text. As with createFieldObject, the caller owns it
// until finishAdd takes it.
HRESULT RDSectionProxy::createTextObject(const CString& text, RDReportObject*& made)
{
    made = nullptr;
    RDSection* section = getSection();
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    if (!definition)
        return E_POINTER;
    LogicalFont* font = NewObjectFonts::getFont(definition, NewObjectFonts::TextKind);
    if (!font)
        return E_OUTOFMEMORY;
    RDTextObject* object = nullptr;
    // A nonzero status and a null object are both reported as lack of memory.
    if (CreateTextObject(object, section, text, font, NewObjectFonts::getColour(NewObjectFonts::TextKind)) != 0 ||
        !object)
        return E_OUTOFMEMORY;
    // The printer's port measures as the pages will be laid out.
    SIZE extent{0, 0};
    // Without a printer, or when its port does not take the font, the extent stays 0 by 0 and the
    // object gets that size.
    if (Printer* printer = definition->getPrinter()) {
        CSPort& port = printer->getPort();
        if (port.selectFont(font, 0) == 1)
            extent = port.getTextExtent(text);
    }
    object->setSize(extent);
    made = object;
    return S_OK;
}

HRESULT RDSectionProxy::addTextObject(BSTR text, LONG left, LONG top, const VARIANT& formatText, IDispatch** result)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    // An omitted optional argument arrives as VT_ERROR. Missing, empty and boolean-like values
    // pass; others are refused before an object is built.
    if (formatText.vt != VT_ERROR && formatText.vt != VT_EMPTY && !IsVariantBoolLike(formatText))
        return E_INVALIDARG;
    RDReportObject* made = nullptr;
    // A null BSTR counts as an empty string, by COM convention.
    if (HRESULT created = createTextObject(text ? CString(text) : CString(), made); FAILED(created))
        return created;
    return finishAdd(made, left, top, made->getWidth(), made->getHeight(), result);
}

// Accepts a section object, a 1-based number or a name. Numbers and names are reduced to one
// position that is range-checked in a single place; section stays null on failure.
HRESULT RDSectionProxy::resolveSectionReference(const VARIANT& reference, RDSection*& section) const
{
    section = nullptr;
    RDSection* own = getSection();
    RDReportDefinition* definition = own ? own->getReportDefinition() : nullptr;
    if (!definition)
        return E_POINTER;
    if (IsVariantDispatchLike(reference) || IsVariantUnknownLike(reference)) {
        IUnknown* object = IsVariantDispatchLike(reference) ? VariantToDispatch(reference) : VariantToUnknown(reference);
        CSObjectWithProxy* model = object ? GetModelObject(object) : nullptr;
        auto* named = model && model->IsKindOf(RUNTIME_CLASS(RDSection)) ? static_cast<RDSection*>(model) : nullptr;
        // A line or box ends in its own report: a section of another one
        // would leave it drawn across reports that print apart.
        if (!named || named->getReportDefinition() != definition)
            return E_INVALIDARG;
        section = named;
        return S_OK;
    }
    const RDSectionList& sections = definition->getSections();
    // Zero stands for no match, since valid positions start at 1.
    int32_t position = 0;
    if (IsVariantIntegerLike(reference)) {
        position = VariantToLong(reference);
    } else if (IsVariantStringLike(reference)) {
        const CString name = VariantToCString(reference);
        if (name.IsEmpty())
            return DISP_E_BADINDEX;
        // The loop ends at the first exact match, so of two equal names the earlier section wins.
        // A match at index 2 gives position 3.
        for (int32_t i = 0; i < sections.getSize() && position == 0; ++i)
            if (CString(sections.section(i)->getName()) == name)
                position = i + 1;
        // The full-name search runs only after the exact names have failed, and not for a name
        // that begins with a lowercase letter. The empty check above makes front() valid.
        if (position == 0 && !IsCharLowerW(name.view().front()))
            position = FindSectionByFullName(*definition, name.view());
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    // Catches an unmatched name, which is still 0, as well as zero, negative and too large numbers
    // from the caller.
    if (position < 1 || position > sections.getSize())
        return DISP_E_BADINDEX;
    section = sections.section(position - 1);
    return S_OK;
}

// Builds a line or box that runs from this section to the end section, where right and bottom give
// its end point.
HRESULT RDSectionProxy::addDrawingObject(bool box, LONG left, LONG top, LONG right, LONG bottom,
    const VARIANT& endSection, IDispatch** result)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    // An omitted or empty argument leaves the end in the starting section.
    RDSection* end = section;
    if (endSection.vt != VT_ERROR && endSection.vt != VT_EMPTY)
        if (HRESULT resolved = resolveSectionReference(endSection, end); FAILED(resolved))
            return resolved;
    RDReportObject* made = nullptr;
    if (box)
        made = new (std::nothrow) RDBoxObject(section, left, top, end, right, bottom, addedLineStyle,
            addedLineThickness, addedLineColour, false, noFillColour, true, false);
    else
        made = new (std::nothrow) RDLineObject(section, left, top, end, right, bottom, addedLineStyle,
            addedLineThickness, addedLineColour, false);
    if (!made)
        return E_OUTOFMEMORY;
    // The size comes from the corners, so a vertical line with left and right both 100 is placed
    // with width 0.
    return finishAdd(made, left, top, right - left, bottom - top, result);
}

// ---- the members ----

HRESULT RDSectionProxy::XSection::AddFieldObject(VARIANT field, LONG left, LONG top, IDispatch** object)
{
    // Held until the member returns, so the reach, the build and the placement form one step
    // towards other automation calls.
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addFieldObject(field, false, left, top, object);
}

HRESULT RDSectionProxy::XSection::AddBlobFieldObject(VARIANT field, LONG left, LONG top, IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addFieldObject(field, true, left, top, object);
}

HRESULT RDSectionProxy::XSection::AddTextObject(BSTR text, LONG left, LONG top, VARIANT formatText,
    IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addTextObject(text, left, top, formatText, object);
}

HRESULT RDSectionProxy::XSection::AddLineObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT endSection,
    IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addDrawingObject(false, left, top, right, bottom, endSection, object);
}

HRESULT RDSectionProxy::XSection::AddBoxObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT endSection,
    IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addDrawingObject(true, left, top, right, bottom, endSection, object);
}
