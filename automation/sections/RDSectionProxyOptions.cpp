// The option and height members of a section's automation object: each get
// reads the options the section answers (the instance copy inside its
// Format event, else the design options); each put follows the road of
// RDSectionProxy.h.
#include "automation/sections/RDSectionProxy.h"

#include "foundation/automation/AutomationMutex.h"
#include "platform/user/OleColors.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>

// A flag of the section options as ISection shows it: its member id, its
// field and condition formula, whether the property is the field's
// negation, and the flag the change record carries.
struct SectionFlagOption {
    // Handed to requestEdit before a put changes anything.
    DISPID member;
    // A pointer to member, so getFlag and putFlag reach the field in a section's options and in a
    // local copy alike. Nonzero counts as set.
    int16_t RDSectionOptionsInstance::* flag;
    // Names the condition that a put clears along with storing the flag; a get does not look at
    // it.
    int32_t formulaId;
    // Applied on both roads: getFlag inverts what it read, putFlag inverts what it was given
    // before storing.
    bool negated;
    // Passed through to applySectionOptions by putFlag; gets ignore it.
    uint16_t recordFlag;
};

namespace {

// "No colour", stored as it is: what the get answers for it puts back.
constexpr uint32_t sectionNoColour = RDSectionOptionsInstance::NoColour;

// The one negated entry, and the one with a record flag other than 0. The field says visible while
// the property says suppressed: visible 1 reads as VARIANT_FALSE, and putting VARIANT_TRUE stores
// 0.
constexpr SectionFlagOption kSectionSuppress{
    0x72, &RDSectionOptionsInstance::visible, RDSectionOptions::PrintedFormula, true, 1};
constexpr SectionFlagOption kSectionKeepTogether{
    0x74, &RDSectionOptionsInstance::keepTogether, RDSectionOptions::KeepTogetherFormula, false, 0};
constexpr SectionFlagOption kSectionNewPageBefore{
    0xC1, &RDSectionOptionsInstance::newPageBefore, RDSectionOptions::NewPageBeforeFormula, false, 0};
constexpr SectionFlagOption kSectionNewPageAfter{
    0xC2, &RDSectionOptionsInstance::newPageAfter, RDSectionOptions::NewPageAfterFormula, false, 0};
constexpr SectionFlagOption kSectionResetPageNumber{
    0xC3, &RDSectionOptionsInstance::resetPageNumberAfter, RDSectionOptions::ResetPageNumberFormula, false, 0};
constexpr SectionFlagOption kSectionPrintAtBottom{
    0xC4, &RDSectionOptionsInstance::printAtBottomOfPage, RDSectionOptions::PrintAtBottomFormula, false, 0};
constexpr SectionFlagOption kSectionUnderlay{
    0xC5, &RDSectionOptionsInstance::underlaySection, RDSectionOptions::UnderlayFormula, false, 0};
constexpr SectionFlagOption kSectionSuppressIfBlank{
    0xC6, &RDSectionOptionsInstance::suppressBlankSection, RDSectionOptions::SuppressBlankFormula, false, 0};

// VARIANT_TRUE is -1, not 1, so a plain conversion from bool would give automation callers a value
// that does not compare equal to their True.
VARIANT_BOOL sectionBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

// Shared by the flag gets. The caller must already hold the automation lock, since none is taken
// here; a null pointer is refused before the section is reached.
HRESULT RDSectionProxy::getFlag(const SectionFlagOption& option, VARIANT_BOOL* value) const
{
    if (!value)
        return E_POINTER;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    // Reduced to a bool first, so that a stored value other than 0 or 1 still reads as plainly
    // true and its negation as plainly false.
    const bool set = section->getSectionOptions().*option.flag != 0;
    *value = sectionBool(option.negated ? !set : set);
    return S_OK;
}

// Shared by the flag puts, with the automation lock held by the caller. It reaches the section,
// asks leave to edit, changes a copy of the options and hands that copy to applySectionOptions,
// whose result becomes the answer.
HRESULT RDSectionProxy::putFlag(const SectionFlagOption& option, VARIANT_BOOL value)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(section, document); FAILED(result))
        return result;
    // A declined edit ends the put with S_OK and nothing stored, so success alone does not tell a
    // caller that the value changed.
    if (!requestEdit(option.member))
        return S_OK;
    // A copy, so the section keeps its present options until applySectionOptions receives the
    // complete change, value and condition together.
    RDSectionOptions options(section->getSectionOptions());
    // Callers may send 1 as well as VARIANT_TRUE; both mean true.
    const bool requested = value != 0;
    // Normalised to 0 or 1 for storing. For Suppress, a value of -1 gives requested true, negated
    // to false, and so 0 for the visible field; for KeepTogether the same -1 gives 1.
    const int16_t stored = (option.negated ? !requested : requested) ? 1 : 0;
    // An equal value alone is not enough to stop here: while a condition formula exists the put
    // must still go on, or the formula would keep deciding the flag.
    if (options.*option.flag == stored && !options.getConditionFormula(option.formulaId))
        return S_OK;
    options.*option.flag = stored;
    // A fixed value replaces the condition that computed it.
    options.setConditionFormula(nullptr, option.formulaId);
    return applySectionOptions(options, option.recordFlag);
}

// Follows the same steps as putFlag, with a translation of the colour in between. A colour that
// cannot be translated returns its error before the options are copied, so nothing changes.
HRESULT RDSectionProxy::putBackColor(LONG colour)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(section, document); FAILED(result))
        return result;
    if (!requestEdit(BackColorMember))
        return S_OK;
    // The no-colour value skips the translation, which could refuse or alter it. Other values may
    // be system colour indexes, such as 0x8000000F for the button face, and are resolved to an RGB
    // value now; the stored colour does not follow later changes of the system colours.
    DWORD stored = static_cast<DWORD>(colour);
    if (stored != sectionNoColour)
        if (HRESULT translated = OleTranslateColor(static_cast<OLE_COLOR>(colour), nullptr, &stored);
            FAILED(translated))
            return translated;
    RDSectionOptions options(section->getSectionOptions());
    // Compared after translation, so a system colour that resolves to the RGB value already stored
    // counts as no change unless a condition formula has to go.
    if (options.backColour == stored && !options.getConditionFormula(RDSectionOptions::BackColourFormula))
        return S_OK;
    options.setBackColour(stored);
    options.setConditionFormula(nullptr, RDSectionOptions::BackColourFormula);
    return applySectionOptions(options, 0);
}

// Unlike the other puts this one bypasses applySectionOptions: the height goes straight to the
// section in instance mode and through the report definition otherwise.
HRESULT RDSectionProxy::putHeight(LONG height)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(section, document); FAILED(result))
        return result;
    if (!requestEdit(HeightMember))
        return S_OK;
    // Too small a height is raised, not refused: with a minimum of 300, a put of 100 or of -50
    // stores 300. A later get can therefore differ from the value that was put.
    const int32_t stored = std::max<int32_t>(height, section->getMinimumHeight(true));
    // Inside the Format event the instance alone grows or shrinks: the
    // report's history and modified state stay as they were.
    if (section->isInInstanceMode()) {
        section->setHeight(stored);
        return S_OK;
    }
    // Done before the height changes, so a failure here leaves the section as it was.
    if (HRESULT cleaned = document->cleanUndoStack(IID_ISection); FAILED(cleaned))
        return cleaned;
    if (RDReportDefinition* definition = section->getReportDefinition())
        definition->changeSectionHeight(section, stored, false);
    return S_OK;
}

// The lock is a named local, which keeps it held until outer() has finished; an unnamed temporary
// would release it at once. The other members here rely on the same pattern.
HRESULT RDSectionProxy::XSection::put_Height(LONG height)
{
    const AutomationLock lock;
    return outer()->putHeight(height);
}

// Answers the stored value without translating it back: after a put of a system colour it gives
// the resolved RGB value, and the no-colour value comes back unchanged.
HRESULT RDSectionProxy::XSection::get_BackColor(LONG* colour)
{
    const AutomationLock lock;
    if (!colour)
        return E_POINTER;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    *colour = static_cast<LONG>(section->getSectionOptions().backColour);
    return S_OK;
}

HRESULT RDSectionProxy::XSection::put_BackColor(LONG colour)
{
    const AutomationLock lock;
    return outer()->putBackColor(colour);
}

// The flag members from here on differ only in the table entry they pass. The null test on the
// result pointer is left to getFlag, which runs under this lock.
HRESULT RDSectionProxy::XSection::get_Suppress(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kSectionSuppress, value);
}

HRESULT RDSectionProxy::XSection::put_Suppress(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kSectionSuppress, value);
}

HRESULT RDSectionProxy::XSection::get_KeepTogether(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kSectionKeepTogether, value);
}

HRESULT RDSectionProxy::XSection::put_KeepTogether(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kSectionKeepTogether, value);
}

HRESULT RDSectionProxy::XSection::get_NewPageBefore(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kSectionNewPageBefore, value);
}

HRESULT RDSectionProxy::XSection::put_NewPageBefore(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kSectionNewPageBefore, value);
}

HRESULT RDSectionProxy::XSection::get_NewPageAfter(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kSectionNewPageAfter, value);
}

HRESULT RDSectionProxy::XSection::put_NewPageAfter(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kSectionNewPageAfter, value);
}

HRESULT RDSectionProxy::XSection::get_ResetPageNumberAfter(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kSectionResetPageNumber, value);
}

HRESULT RDSectionProxy::XSection::put_ResetPageNumberAfter(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kSectionResetPageNumber, value);
}

HRESULT RDSectionProxy::XSection::get_PrintAtBottomOfPage(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kSectionPrintAtBottom, value);
}

HRESULT RDSectionProxy::XSection::put_PrintAtBottomOfPage(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kSectionPrintAtBottom, value);
}

HRESULT RDSectionProxy::XSection::get_UnderlaySection(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kSectionUnderlay, value);
}

HRESULT RDSectionProxy::XSection::put_UnderlaySection(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kSectionUnderlay, value);
}

HRESULT RDSectionProxy::XSection::get_SuppressIfBlank(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kSectionSuppressIfBlank, value);
}

HRESULT RDSectionProxy::XSection::put_SuppressIfBlank(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kSectionSuppressIfBlank, value);
}
