// The border members every report object's interfaces share: the four line
// styles, tight horizontal, drop shadow and the two colours.
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "platform/user/OleColors.h"
#include "report/objects/RDReportObject.h"

#include <memory>

namespace {

// "Error in File %1s:\nInvalid line style."
constexpr uint32_t borderInvalidLineStyleString = 30478;
// The highest style accepted, so valid styles run from 0 to 4.
constexpr uint32_t borderLastLineStyle = 4;
// All bits set, which is -1 when seen as the LONG the colour members take. It is stored as it is
// and never goes through colour translation.
constexpr uint32_t borderNoColour = 0xFFFFFFFF;

// One border option as the members read and write it.
struct SharedBorderOption {
    // The dispid is handed to runPut when the option is written. It lies in the range 0x6A to
    // 0x71, which the category table maps to the appearance category.
    DISPID member;
    // Selects the condition formula that belongs to this option, so a write can find and clear the
    // formula of the option it changes and leave the others alone.
    RDAdornmentType::Slot slot;
    // Every option is carried as a uint32_t, whatever its real type, so one read path and one
    // write path serve styles, flags and colours. The lambdas capture nothing, which lets them
    // convert to plain function pointers in a constexpr object.
    uint32_t (*read)(const RDAdornmentType& border);
    void (*write)(RDAdornmentType& border, uint32_t value);
};

// Each option must pair its dispid, slot, getter and setter for the same edge. A mismatch would
// still compile, but a write would then clear another edge's formula or compare with another
// edge's style.
constexpr SharedBorderOption leftLineStyleOption{0x6A, RDAdornmentType::LeftSlot,
    [](const RDAdornmentType& border) { return static_cast<uint32_t>(border.getLeftLineStyle()); },
    [](RDAdornmentType& border, uint32_t value) { border.setLeftLineStyle(static_cast<int32_t>(value)); }};
constexpr SharedBorderOption rightLineStyleOption{0x6B, RDAdornmentType::RightSlot,
    [](const RDAdornmentType& border) { return static_cast<uint32_t>(border.getRightLineStyle()); },
    [](RDAdornmentType& border, uint32_t value) { border.setRightLineStyle(static_cast<int32_t>(value)); }};
constexpr SharedBorderOption topLineStyleOption{0x6C, RDAdornmentType::TopSlot,
    [](const RDAdornmentType& border) { return static_cast<uint32_t>(border.getTopLineStyle()); },
    [](RDAdornmentType& border, uint32_t value) { border.setTopLineStyle(static_cast<int32_t>(value)); }};
constexpr SharedBorderOption bottomLineStyleOption{0x6D, RDAdornmentType::BottomSlot,
    [](const RDAdornmentType& border) { return static_cast<uint32_t>(border.getBottomLineStyle()); },
    [](RDAdornmentType& border, uint32_t value) { border.setBottomLineStyle(static_cast<int32_t>(value)); }};
// Flags are reduced to 0 or 1 on both reading and writing. The unchanged test in writeSharedBorder
// compares for equality, so a stored flag of another nonzero value must still read as 1.
constexpr SharedBorderOption tightHorizontalOption{0x6E, RDAdornmentType::TightHorizontalSlot,
    [](const RDAdornmentType& border) { return static_cast<uint32_t>(border.getTightHorizontal() != 0); },
    [](RDAdornmentType& border, uint32_t value) { border.setTightHorizontal(value ? 1 : 0); }};
constexpr SharedBorderOption dropShadowOption{0x6F, RDAdornmentType::DropShadowSlot,
    [](const RDAdornmentType& border) { return static_cast<uint32_t>(border.getHasDropShadow() != 0); },
    [](RDAdornmentType& border, uint32_t value) { border.setHasDropShadow(value ? 1 : 0); }};
// Colours pass through without conversion. Translation has already happened in storedSharedColour
// by the time write is called, and read returns the stored value, including the one for no colour.
constexpr SharedBorderOption backColourOption{0x70, RDAdornmentType::BackColorSlot,
    [](const RDAdornmentType& border) { return border.getBackColor(); },
    [](RDAdornmentType& border, uint32_t value) { border.setBackColor(value); }};
constexpr SharedBorderOption borderColourOption{0x71, RDAdornmentType::BorderColorSlot,
    [](const RDAdornmentType& border) { return border.getBorderColor(); },
    [](RDAdornmentType& border, uint32_t value) { border.setBorderColor(value); }};

// The object's border options as they stand; none without any.
const RDAdornmentType* currentSharedBorder(const RDReportObject& object)
{
    // Null comes back both when the object has no border options and when they are of another
    // class, so callers treat the two cases alike.
    return dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
}

VARIANT_BOOL sharedAutomationBool(uint32_t value)
{
    // VARIANT_TRUE is -1, not 1, so the stored 0 or 1 cannot simply be cast.
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT readSharedBorder(const RDReportObjectProxy& proxy, const SharedBorderOption& option, uint32_t& value)
{
    RDReportObject* object = nullptr;
    if (const HRESULT reached = proxy.reachObject(object); FAILED(reached))
        return reached;
    const RDAdornmentType* border = currentSharedBorder(*object);
    // An object without border options is no error: it reads as 0, which the getters turn into
    // line style 0, VARIANT_FALSE or colour 0.
    value = border ? option.read(*border) : 0;
    return S_OK;
}

// An unchanged value without a condition formula answers S_OK at once;
// `sectionFirst` tests the section before even that.
HRESULT writeSharedBorder(RDReportObjectProxy& proxy, REFIID iid, const SharedBorderOption& option, uint32_t value,
    bool sectionFirst = false)
{
    RDReportObject* object = nullptr;
    if (const HRESULT reached = proxy.reachObject(object); FAILED(reached))
        return reached;
    // Without this early test a put of the present value succeeds whatever the state of the
    // section. With it, the section's refusal comes first. A real change is tested again in
    // applyAdornment either way.
    if (sectionFirst)
        if (const HRESULT open = RDReportObjectProxy::testSection(*object); FAILED(open))
            return open;
    const RDAdornmentType* border = currentSharedBorder(*object);
    // All three conditions are needed. If the style is 1 and 1 is put, nothing happens; if a
    // formula also sits in the slot, the write goes on so that the formula is removed. Without
    // border options the write goes on too, even for the value 0 that a read would report.
    if (border && option.read(*border) == value && !border->getFormula(option.slot))
        return S_OK;
    // The edit is made in a copy so that the object keeps its old options until applyAdornment
    // hands over the whole set. The copy stays owned here and is destroyed on return;
    // applyAdornment gets only a reference.
    std::unique_ptr<RDAdornmentType> copy = CopyReportObjectBorder(*object);
    if (!copy)
        return E_OUTOFMEMORY;
    option.write(*copy, value);
    // A fixed value replaces the condition that computed it.
    copy->setFormula(option.slot, nullptr);
    return proxy.applyAdornment(iid, *copy);
}

// The shared body of the getters: it checks the pointer, reads the raw value and converts it to
// the caller's type. The out value is written only after a successful read, so on failure it keeps
// what the caller had in it.
template <typename Value, typename Convert>
HRESULT getSharedBorder(RDReportObjectProxy& proxy, const SharedBorderOption& option, Value* out, Convert&& convert)
{
    return proxy.runGet([&] {
        if (!out)
            return E_POINTER;
        uint32_t value = 0;
        if (const HRESULT read = readSharedBorder(proxy, option, value); FAILED(read))
            return read;
        *out = convert(value);
        return S_OK;
    });
}

HRESULT getSharedLineStyle(RDReportObjectProxy& proxy, const SharedBorderOption& option, LMLineStyle* style)
{
    return getSharedBorder(proxy, option, style, [](uint32_t value) { return static_cast<LMLineStyle>(value); });
}

HRESULT putSharedLineStyle(RDReportObjectProxy& proxy, REFIID iid, const SharedBorderOption& option, LMLineStyle style)
{
    return proxy.runPut(option.member, [&] {
        // The cast to unsigned lets one comparison reject both ends: 5 is above 4, and -1 becomes
        // 0xFFFFFFFF. The check comes before the object is reached, so a bad style is reported
        // even for an object that can no longer be reached.
        if (static_cast<uint32_t>(style) > borderLastLineStyle)
            return proxy.failWithString(iid, borderInvalidLineStyleString);
        return writeSharedBorder(proxy, iid, option, static_cast<uint32_t>(style));
    });
}

HRESULT getSharedBorderFlag(RDReportObjectProxy& proxy, const SharedBorderOption& option, VARIANT_BOOL* flag)
{
    return getSharedBorder(proxy, option, flag, sharedAutomationBool);
}

HRESULT putSharedBorderFlag(RDReportObjectProxy& proxy, REFIID iid, const SharedBorderOption& option, VARIANT_BOOL flag)
{
    // A caller may pass -1 or 1 for true. Both become 1 here, the same form the option's read
    // returns, so putting true on a flag that is already set counts as unchanged.
    return proxy.runPut(option.member, [&] { return writeSharedBorder(proxy, iid, option, flag != 0 ? 1 : 0); });
}

HRESULT getSharedColour(RDReportObjectProxy& proxy, const SharedBorderOption& option, LONG* colour)
{
    return getSharedBorder(proxy, option, colour, [](uint32_t value) { return static_cast<LONG>(value); });
}

// The colour as stored: an RGB, or no colour.
HRESULT storedSharedColour(LONG colour, uint32_t& stored)
{
    // Set before the translation, so on failure it holds the untranslated input. Both callers
    // return on failure without using it.
    stored = static_cast<uint32_t>(colour);
    if (stored == borderNoColour)
        return S_OK;
    DWORD translated = 0;
    // A system colour such as 0x80000005 is resolved to its present RGB, and that RGB is what gets
    // stored. The option therefore does not follow a later change of the system colours, and a get
    // returns the RGB rather than the value that was put.
    if (const HRESULT result = OleTranslateColor(static_cast<OLE_COLOR>(stored), nullptr, &translated);
        FAILED(result))
        return result;
    stored = translated;
    return S_OK;
}

} // namespace

// Gives the caller an independent set of options to edit: a clone of the object's own, or newly
// created ones if it has none. Null means that no usable copy could be made, which the callers
// answer with E_OUTOFMEMORY.
std::unique_ptr<RDAdornmentType> CopyReportObjectBorder(const RDReportObject& object)
{
    RDAdornmentTypeInterface* made = nullptr;
    if (const RDAdornmentType* border = currentSharedBorder(object))
        made = border->clone();
    else if (RDAdornmentTypeInterface::create(made) != 0)
        made = nullptr;
    // Ownership is taken through the interface before the cast is tried. If the cast fails, this
    // pointer still deletes the object.
    std::unique_ptr<RDAdornmentTypeInterface> owned(made);
    // Ownership moves to the concrete type only once the cast has succeeded. The release must come
    // before the return, or two owners would delete the same object.
    if (auto* copy = dynamic_cast<RDAdornmentType*>(owned.get())) {
        (void)owned.release();
        return std::unique_ptr<RDAdornmentType>(copy);
    }
    return nullptr;
}

// The eight getters and eight putters differ only in the option and the helper they name. The
// getters ignore the interface id, while the putters pass it on for error reports.
HRESULT RDReportObjectProxy::getLeftLineStyle(REFIID, LMLineStyle* style)
{
    return getSharedLineStyle(*this, leftLineStyleOption, style);
}

HRESULT RDReportObjectProxy::putLeftLineStyle(REFIID iid, LMLineStyle style)
{
    return putSharedLineStyle(*this, iid, leftLineStyleOption, style);
}

HRESULT RDReportObjectProxy::getRightLineStyle(REFIID, LMLineStyle* style)
{
    return getSharedLineStyle(*this, rightLineStyleOption, style);
}

HRESULT RDReportObjectProxy::putRightLineStyle(REFIID iid, LMLineStyle style)
{
    return putSharedLineStyle(*this, iid, rightLineStyleOption, style);
}

HRESULT RDReportObjectProxy::getTopLineStyle(REFIID, LMLineStyle* style)
{
    return getSharedLineStyle(*this, topLineStyleOption, style);
}

HRESULT RDReportObjectProxy::putTopLineStyle(REFIID iid, LMLineStyle style)
{
    return putSharedLineStyle(*this, iid, topLineStyleOption, style);
}

HRESULT RDReportObjectProxy::getBottomLineStyle(REFIID, LMLineStyle* style)
{
    return getSharedLineStyle(*this, bottomLineStyleOption, style);
}

HRESULT RDReportObjectProxy::putBottomLineStyle(REFIID iid, LMLineStyle style)
{
    return putSharedLineStyle(*this, iid, bottomLineStyleOption, style);
}

HRESULT RDReportObjectProxy::getEnableTightHorizontal(REFIID, VARIANT_BOOL* enabled)
{
    return getSharedBorderFlag(*this, tightHorizontalOption, enabled);
}

HRESULT RDReportObjectProxy::putEnableTightHorizontal(REFIID iid, VARIANT_BOOL enabled)
{
    return putSharedBorderFlag(*this, iid, tightHorizontalOption, enabled);
}

HRESULT RDReportObjectProxy::getHasDropShadow(REFIID, VARIANT_BOOL* shadow)
{
    return getSharedBorderFlag(*this, dropShadowOption, shadow);
}

HRESULT RDReportObjectProxy::putHasDropShadow(REFIID iid, VARIANT_BOOL shadow)
{
    return putSharedBorderFlag(*this, iid, dropShadowOption, shadow);
}

HRESULT RDReportObjectProxy::getBackColor(REFIID, LONG* colour)
{
    return getSharedColour(*this, backColourOption, colour);
}

HRESULT RDReportObjectProxy::putBackColor(REFIID iid, LONG colour)
{
    // The object is reached before the colour is translated, so an unreachable object is reported
    // ahead of an invalid colour. writeSharedBorder reaches it again for itself.
    return runPut(backColourOption.member, [&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        uint32_t stored = 0;
        if (const HRESULT translated = storedSharedColour(colour, stored); FAILED(translated))
            return translated;
        return writeSharedBorder(*this, iid, backColourOption, stored);
    });
}

HRESULT RDReportObjectProxy::getBorderColor(REFIID, LONG* colour)
{
    return getSharedColour(*this, borderColourOption, colour);
}

HRESULT RDReportObjectProxy::putBorderColor(REFIID iid, LONG colour)
{
    return runPut(borderColourOption.member, [&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        // Unlike putBackColor, this tests the section before it looks at the colour, and passes
        // true below to keep the test ahead of the unchanged check. Putting the present border
        // colour therefore fails if testSection refuses, where the same put of the back colour
        // returns S_OK.
        if (const HRESULT open = testSection(*object); FAILED(open))
            return open;
        uint32_t stored = 0;
        if (const HRESULT translated = storedSharedColour(colour, stored); FAILED(translated))
            return translated;
        return writeSharedBorder(*this, iid, borderColourOption, stored, true);
    });
}
