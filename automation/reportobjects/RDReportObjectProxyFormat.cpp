// The object-format members every report object's interfaces share:
// suppress, close at page break, keep together, can grow, the CSS class and
// the text rotation.
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "foundation/automation/AutomationResults.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <string_view>

namespace {

// One flag of the object format as the members read and write it; a
// negated flag is stored inverted.
struct SharedFormatFlag {
    // The dispatch id handed to runPut when this flag is put; reads have no use for it.
    DISPID member;
    // The slot that can hold a formula computing this flag. A put looks here before deciding that
    // nothing changes, and empties it when it writes.
    RDReportObjectFormat::Slot slot;
    bool negated;
    // Together with write, this member pointer lets one get function and one put function serve
    // all four flags, so a new flag needs only another table entry.
    uint16_t (RDReportObjectFormatInstance::*read)() const;
    void (RDReportObjectFormatInstance::*write)(uint16_t);
};

// The format stores visibility, the opposite of suppression. Putting Suppress to true therefore
// calls setVisible(0), and a stored 0 reads back as VARIANT_TRUE.
constexpr SharedFormatFlag objectFormatSuppressFlag{0x72, RDReportObjectFormat::SuppressSlot, true,
    &RDReportObjectFormatInstance::getVisible, &RDReportObjectFormatInstance::setVisible};
constexpr SharedFormatFlag objectFormatCloseAtPageBreakFlag{0x73, RDReportObjectFormat::SplitSlot, true,
    &RDReportObjectFormatInstance::getCloseAtPageBreak, &RDReportObjectFormatInstance::setCloseAtPageBreak};
constexpr SharedFormatFlag objectFormatKeepTogetherFlag{0x74, RDReportObjectFormat::KeepTogetherSlot, false,
    &RDReportObjectFormatInstance::getKeepObjectTogether, &RDReportObjectFormatInstance::setKeepObjectTogether};
constexpr SharedFormatFlag objectFormatCanGrowFlag{0x7A, RDReportObjectFormat::CanGrowSlot, false,
    &RDReportObjectFormatInstance::getCanGrow, &RDReportObjectFormatInstance::setCanGrowFlag};

constexpr DISPID objectFormatCssClassMember = 0x225;
constexpr DISPID objectFormatRotationMember = 0x1F6;

// The stored degrees of each rotation angle, by LMRotationAngle.
constexpr int16_t objectFormatRotationDegrees[] = {0, 90, 270};

// Null covers two cases: the object has no format, or its format is of another class than
// RDReportObjectFormat. Callers must test the result before using it.
const RDReportObjectFormat* currentSharedFormat(const RDReportObject& object)
{
    return dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
}

} // namespace

// Gives the put members a private format to edit, so the object's own format stays untouched until
// applyObjectFormat takes the change. It clones the current format, or creates a default one when
// there is none of the shared class. The result is null when no such format could be made, which
// callers report as E_OUTOFMEMORY.
std::unique_ptr<RDReportObjectFormat> CopyReportObjectFormat(const RDReportObject& object)
{
    RDReportObjectFormatInterface* made = nullptr;
    if (const RDReportObjectFormat* format = currentSharedFormat(object))
        made = format->clone();
    else if (RDReportObjectFormatInterface::create(made) != 0)
        made = nullptr;
    // Ownership is taken before the cast, so a format of an unexpected class is deleted on the way
    // out rather than leaked.
    std::unique_ptr<RDReportObjectFormatInterface> owned(made);
    if (auto* copy = dynamic_cast<RDReportObjectFormat*>(owned.get())) {
        (void)owned.release();
        // The first owner has already let go, so the format has exactly one owner at this point
        // and is not deleted twice.
        return std::unique_ptr<RDReportObjectFormat>(copy);
    }
    return nullptr;
}

namespace {

// Shared body of the four flag getters. The value is written only after the object has been
// reached, so on failure the caller's variable keeps its old content.
HRESULT getSharedFormatFlag(RDReportObjectProxy& proxy, const SharedFormatFlag& flag, VARIANT_BOOL* value)
{
    return proxy.runGet([&] {
        if (!value)
            return E_POINTER;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = proxy.reachObject(object); FAILED(reached))
            return reached;
        const RDReportObjectFormat* format = currentSharedFormat(*object);
        // A missing format counts as a stored 0. The comparison with negated then turns it round
        // where needed: a plain flag reads false and a negated one reads true.
        const bool set = format && (format->*flag.read)() != 0;
        *value = set != flag.negated ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

// Shared body of the four flag putters: work out the stored value, stop if nothing would change,
// else edit a copy of the format and apply it under the caller's interface id.
HRESULT putSharedFormatFlag(RDReportObjectProxy& proxy, REFIID iid, const SharedFormatFlag& flag, VARIANT_BOOL value)
{
    return proxy.runPut(flag.member, [&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = proxy.reachObject(object); FAILED(reached))
            return reached;
        // Any non-zero value counts as true, not just VARIANT_TRUE (-1). For a plain flag 5
        // becomes 1; for a negated flag 5 becomes 0 and 0 becomes 1.
        const uint16_t stored = (value != 0) != flag.negated ? 1 : 0;
        const RDReportObjectFormat* format = currentSharedFormat(*object);
        // An equal value alone is not enough to stop here. If a formula sits in the slot, the put
        // must still go on to remove it, or the formula would keep deciding the flag.
        if (format && ((format->*flag.read)() != 0 ? 1 : 0) == stored && !format->getSlotFormula(flag.slot))
            return S_OK;
        std::unique_ptr<RDReportObjectFormat> copy = CopyReportObjectFormat(*object);
        if (!copy)
            return E_OUTOFMEMORY;
        ((*copy).*flag.write)(stored);
        // A fixed value replaces the condition that computed it.
        copy->attachFormula(flag.slot, nullptr);
        return proxy.applyObjectFormat(iid, *copy);
    });
}

} // namespace

HRESULT RDReportObjectProxy::getSuppress(REFIID, VARIANT_BOOL* suppress)
{
    return getSharedFormatFlag(*this, objectFormatSuppressFlag, suppress);
}

HRESULT RDReportObjectProxy::putSuppress(REFIID iid, VARIANT_BOOL suppress)
{
    return putSharedFormatFlag(*this, iid, objectFormatSuppressFlag, suppress);
}

HRESULT RDReportObjectProxy::getCloseAtPageBreak(REFIID, VARIANT_BOOL* close)
{
    return getSharedFormatFlag(*this, objectFormatCloseAtPageBreakFlag, close);
}

HRESULT RDReportObjectProxy::putCloseAtPageBreak(REFIID iid, VARIANT_BOOL close)
{
    return putSharedFormatFlag(*this, iid, objectFormatCloseAtPageBreakFlag, close);
}

HRESULT RDReportObjectProxy::getKeepTogether(REFIID, VARIANT_BOOL* keep)
{
    return getSharedFormatFlag(*this, objectFormatKeepTogetherFlag, keep);
}

HRESULT RDReportObjectProxy::putKeepTogether(REFIID iid, VARIANT_BOOL keep)
{
    return putSharedFormatFlag(*this, iid, objectFormatKeepTogetherFlag, keep);
}

HRESULT RDReportObjectProxy::getCanGrow(REFIID, VARIANT_BOOL* canGrow)
{
    return getSharedFormatFlag(*this, objectFormatCanGrowFlag, canGrow);
}

HRESULT RDReportObjectProxy::putCanGrow(REFIID iid, VARIANT_BOOL canGrow)
{
    return putSharedFormatFlag(*this, iid, objectFormatCanGrowFlag, canGrow);
}

// The output is cleared before the object is looked up, so a failed call leaves a null string
// rather than a stale pointer the caller might free. An object without a shared format yields an
// empty class.
HRESULT RDReportObjectProxy::getCssClass(REFIID, BSTR* cssClass)
{
    return runGet([&] {
        if (!cssClass)
            return E_POINTER;
        *cssClass = nullptr;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        const RDReportObjectFormat* format = currentSharedFormat(*object);
        return ReturnBstr(cssClass, format ? format->getCssClass() : CString());
    });
}

// Unlike the flag putters this makes no comparison with the current class, so each successful put
// copies the format, drops the class formula and applies the result.
HRESULT RDReportObjectProxy::putCssClass(REFIID iid, BSTR cssClass)
{
    return runPut(objectFormatCssClassMember, [&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        std::unique_ptr<RDReportObjectFormat> copy = CopyReportObjectFormat(*object);
        if (!copy)
            return E_OUTOFMEMORY;
        // A null BSTR is a valid empty string in COM and clears the class. SysStringLen takes the
        // length from the BSTR itself, so embedded null characters are kept.
        copy->setCssClass(cssClass ? CString(std::u16string_view(cssClass, SysStringLen(cssClass))) : CString());
        copy->attachFormula(RDReportObjectFormat::CssClassSlot, nullptr);
        return applyObjectFormat(iid, *copy);
    });
}

HRESULT RDReportObjectProxy::getTextRotationAngle(REFIID, LMRotationAngle* angle)
{
    return runGet([&] {
        if (!angle)
            return E_POINTER;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        const RDReportObjectFormat* format = currentSharedFormat(*object);
        // Stored degrees other than 90 and 270 are reported as lmRotate0, as is a missing format.
        const int16_t degrees = format ? format->getRotation() : 0;
        *angle = degrees == objectFormatRotationDegrees[lmRotate90] ? lmRotate90
            : degrees == objectFormatRotationDegrees[lmRotate270]   ? lmRotate270
                                                        : lmRotate0;
        return S_OK;
    });
}

// The object is reached before the angle is checked, so an orphaned proxy reports that error even
// when the angle is also invalid.
HRESULT RDReportObjectProxy::putTextRotationAngle(REFIID iid, LMRotationAngle angle)
{
    return runPut(objectFormatRotationMember, [&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        // The unsigned cast lets one comparison refuse both ends: -1 becomes 4294967295 and fails
        // like any value above lmRotate270. It must stay ahead of the array access, which has no
        // bounds check.
        if (static_cast<uint32_t>(angle) > static_cast<uint32_t>(lmRotate270))
            return E_INVALIDARG;
        const int16_t degrees = objectFormatRotationDegrees[angle];
        const RDReportObjectFormat* format = currentSharedFormat(*object);
        // A missing format counts as 0 degrees, so putting lmRotate0 on such an object ends here
        // without creating a format.
        if ((format ? format->getRotation() : 0) == degrees)
            return S_OK;
        std::unique_ptr<RDReportObjectFormat> copy = CopyReportObjectFormat(*object);
        if (!copy)
            return E_OUTOFMEMORY;
        copy->setRotation(degrees);
        return applyObjectFormat(iid, *copy);
    });
}
