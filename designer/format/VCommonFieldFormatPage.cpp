/*
 * Runs the property page for settings that report objects share, such as suppression, alignment,
 * growth, rotation, name and condition formulas. Values go from the sample's formats into the
 * members, through DoDataExchange to the controls, and after a user action back through readChecks
 * and writeCommonValues into the sample. applyToObject then copies the sample onto a report
 * object. As a rule a check stands for a flag and its set bit together, Mixed meaning that the bit
 * is clear. m_loading is raised while controls are filled, so that their change notifications do
 * not write to the sample.
 */
#include "designer/format/VCommonFieldFormatPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VFieldFormatSheetBase.h"
#include "designer/format/VObjectPropertySheet.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextObject.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/nls/CaseFolding.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <string>

IMPLEMENT_DYNAMIC(VCommonFieldFormatPage, VObjectFormatPage)

namespace {

using Format = RDReportObjectFormat;

// The text options record of a text sample: word 0 the presence mask (low
// half) and the line limit (high half), word 1 suppress if duplicated (low)
// and suppress embedded field blank lines (high).
constexpr uint32_t commonMaxLinesOption = 0x1;
constexpr uint32_t commonDuplicatedOption = 0x2;
constexpr uint32_t commonBlankLinesOption = 0x4;

// The common field sub-format's suppress-if-duplicated formula bit.
constexpr uint32_t commonDuplicatedFormulaBit = 0x10000;

// The order matches the entries of the rotation list, so a list selection is also an index here: 0
// is upright, 1 and 2 are the turned positions. An angle added here needs its text in the list and
// a place in the tests for turned objects.
constexpr int32_t commonRotations[] = {0, 90, 270};
constexpr int commonAlignmentCount = 5;

// The set bit wins over the value: a stored 1 whose bit is clear still gives Mixed.
int commonCheckOf(bool set, uint16_t value)
{
    if (!set)
        return VCommonFieldFormatPage::Mixed;
    return value ? VCommonFieldFormatPage::Checked : VCommonFieldFormatPage::Unchecked;
}

// Serves checks worded the opposite way to the stored flag. A visible flag of 1 gives an Unchecked
// suppress check and 0 a Checked one; a clear bit stays Mixed, since only the value is turned
// round.
int commonNegatedCheckOf(bool set, uint16_t value)
{
    return commonCheckOf(set, value ? 0 : 1);
}

// A check's value into the format: mixed clears the bit, else the bit is set.
void commonWriteCheck(Format& format, uint32_t bit, int check, void (Format::*setter)(uint16_t), bool negated)
{
    if (check == VCommonFieldFormatPage::Mixed) {
        format.setSetMask(format.getSetMask() & ~bit);
        return;
    }
    // The comparison with negated below acts as an exclusive or: a Checked suppress box, negated,
    // stores 0 as the visible flag, and an Unchecked one stores 1.
    const bool on = check == VCommonFieldFormatPage::Checked;
    (format.*setter)(static_cast<uint16_t>(on != negated ? 1 : 0));
    format.setSetMask(format.getSetMask() | bit);
}

// Item i shows the string resource firstText + i, so the order of the resources decides what an
// index means, provided the list does not sort. Emptying the list first prevents duplicates on a
// repeated fill but also drops the selection, which has to be set afterwards.
void commonFillList(HWND list, UINT firstText, int count)
{
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        CString text;
        text.LoadString(firstText + static_cast<UINT>(i));
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

// Only unaccented Latin letters count, which also limits the object names that isValidObjectName
// accepts.
bool commonIsLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

// A row holds the control id, the format slot, the set bit, and the value kind and attribute id
// for editConditionFormula. Slot -1 marks the formula kept in the common field format and not in a
// slot of the object format; a negative slot is what the formula methods branch on.
// m_formulaButtons runs parallel to this table, so both must keep the same order and length.
const std::array<VCommonFieldFormatPage::FormulaButton, 9> VCommonFieldFormatPage::FormulaButtons = {{
    {SuppressIfDuplicatedFormula, -1, commonDuplicatedFormulaBit, 22, 1},
    {SuppressFormula, Format::SuppressSlot, 0x10000, 22, 52},
    {AlignmentFormula, Format::HorAlignmentSlot, 0x20000, 3, 53},
    {KeepTogetherFormula, Format::KeepTogetherSlot, 0x80000, 22, 55},
    {CloseBorderFormula, Format::SplitSlot, 0x100000, 22, 56},
    {CanGrowFormula, Format::CanGrowSlot, 0x200000, 22, 57},
    {ToolTipFormula, Format::ToolTipSlot, 0x400000, 23, 58},
    {CssClassFormula, Format::CssClassSlot, 0x2000000, 23, 87},
    {DisplayStringFormula, Format::DisplayStringSlot, 0x4000000, 23, 89},
}};

VCommonFieldFormatPage::VCommonFieldFormatPage() : VObjectFormatPage(TemplateId) {}

// The format belongs to the sample, so a change through this pointer changes the sample at once.
// It is null without a sample, which the callers test.
RDReportObjectFormat* VCommonFieldFormatPage::objectFormat() const
{
    return m_sample ? m_sample->getObjectFormat() : nullptr;
}

// Decides whether the line limit is kept in the string format. It relies on m_hasFieldFormat from
// setSample, and a missing sample gives type -1, which matches neither accepted type.
bool VCommonFieldFormatPage::isStringField() const
{
    const int32_t type = m_sample ? m_sample->getValueType() : -1;
    return m_hasFieldFormat && (type == 11 || type == 13);
}

// True for samples that keep duplicates, blank lines and the line limit in the text options
// record. This is independent of having a field format, so loadFieldValues and writeCommonValues
// treat the two as separate steps.
bool VCommonFieldFormatPage::hasTextOptions() const
{
    return m_textObject || (m_sample && m_sample->getKind() == 14);
}

// What the sample permits, as opposed to m_canGrow, which holds the present state of the check.
bool VCommonFieldFormatPage::canGrowAllowed() const
{
    return m_sample && m_sample->getCanGrow() != 0;
}

bool VCommonFieldFormatPage::setSample(ReportObjectSample* sample, RDFieldManager* fieldManager)
{
    if (!VObjectFormatPage::setSample(sample, fieldManager))
        return false;
    m_name = sample ? sample->getName() : CString();
    // These flags must be in place before the two loads, because isStringField and hasTextOptions
    // read them. With a null sample they all become false and the loads return early, leaving the
    // other members as they were.
    m_hasFieldFormat = sample && sample->getFieldFormat();
    m_textObject = sample && sample->getKind() == ReportObjectSample::TextObjectKind;
    m_subreport = sample && sample->getKind() == ReportObjectSample::SubreportKind;
    loadObjectValues();
    loadFieldValues();
    return true;
}

void VCommonFieldFormatPage::loadObjectValues()
{
    const Format* format = objectFormat();
    if (!format)
        return;
    m_suppress = commonNegatedCheckOf(format->carries(Format::VisibleBit), format->getVisible());
    m_alignment = format->carries(Format::HorAlignmentBit) ? format->getHorAlignment() : -1;
    // A stored alignment past the last list entry, such as 5, is shown as entry 0; -1 is kept and
    // means no selection.
    if (m_alignment >= commonAlignmentCount)
        m_alignment = 0;
    m_keepTogether = m_sample->isKind9Or10Or12()
        ? Unchecked
        : commonCheckOf(format->carries(Format::KeepTogetherBit), format->getKeepObjectTogether());
    m_closeBorder = commonNegatedCheckOf(format->carries(Format::CloseAtPageBreakBit), format->getCloseAtPageBreak());
    m_toolTip = format->carries(Format::ToolTipTextBit) ? format->getToolTipTextValue() : CString();
    m_canGrow = canGrowAllowed() ? commonCheckOf(format->carries(Format::CanGrowBit), format->getCanGrow()) : Unchecked;
    // No selection is the starting point. A stored angle of 270 gives index 2, while one that is
    // not in the table, such as 180, matches nothing and leaves -1.
    m_rotationIndex = -1;
    m_rotationAngle = -1.0;
    if (format->carries(Format::RotationBit)) {
        for (int i = 0; i < 3; ++i) {
            if (format->getRotation() == commonRotations[i]) {
                m_rotationIndex = i;
                m_rotationAngle = commonRotations[i];
            }
        }
    }
    m_cssClass = format->carries(Format::CssClassBit) ? format->getCssClass() : CString();
    m_repeat = m_sample->isRepeatOnHorizontalPagesAllowed()
        ? commonCheckOf(format->carries(Format::SpareFlagCBit), format->getRepeatOnHorizontalPages())
        : Unchecked;
    m_readOnly = commonCheckOf(format->carries(Format::RepositoryLockedBit), format->getRepositoryLocked());
}

// Reads the field format first and the text options second, so where a sample has both, the text
// options win. Members that neither branch covers keep their earlier values.
void VCommonFieldFormatPage::loadFieldValues()
{
    if (!m_sample)
        return;
    if (const RDFieldFormat* field = m_sample->getFieldFormat()) {
        const RDCommonFieldFormat& common = field->getCommonFormat();
        m_suppressIfDuplicated = commonCheckOf(common.carries(RDCommonFieldFormat::SuppressIfDuplicatedBit),
            common.getSuppressIfDuplicated());
        if (isStringField()) {
            const RDStringFieldFormat& string = field->getStringFormat();
            const bool limited = string.carries(RDStringFieldFormat::MaxNumberOfLinesBit);
            m_maxLines = limited ? string.getMaxNumberOfLines() : 0;
            // Zero lines stands for no limit, so a clear bit and a stored 0 lead to the same
            // state.
            m_noLimit = !limited || m_maxLines == 0;
        }
    }
    if (hasTextOptions()) {
        // Without a text options record all three options count as set and their values come from
        // the sample's own getters.
        uint32_t mask = commonMaxLinesOption | commonDuplicatedOption | commonBlankLinesOption;
        uint16_t lines = m_sample->getMaxNumberOfLines();
        uint16_t duplicated = m_sample->getSuppressIfDuplicated();
        uint16_t blankLines = m_sample->getSuppressEmbeddedFieldBlankLines();
        if (const std::array<uint32_t, 2>* options = m_sample->getTextOptions()) {
            // A first word of 0x00050003 splits into mask 3 and a limit of 5 lines. Bit 4 is
            // missing from that mask, so the blank lines check becomes Mixed whatever the second
            // word holds.
            mask = (*options)[0] & 0xFFFF;
            lines = static_cast<uint16_t>((*options)[0] >> 16);
            duplicated = static_cast<uint16_t>((*options)[1] & 0xFFFF);
            blankLines = static_cast<uint16_t>((*options)[1] >> 16);
        }
        m_suppressIfDuplicated = commonCheckOf((mask & commonDuplicatedOption) != 0, duplicated);
        m_suppressBlankLines = commonCheckOf((mask & commonBlankLinesOption) != 0, blankLines);
        m_maxLines = (mask & commonMaxLinesOption) ? lines : 0;
        m_noLimit = m_maxLines == 0;
    }
}

// Needs a sample, which writeCommonValues has made sure of through the object format. The line
// limit counts only when the sample may grow and a limit is set; otherwise its mask bit stays
// clear and 0 is written.
void VCommonFieldFormatPage::writeTextOptions()
{
    uint32_t mask = 0;
    uint16_t lines = 0;
    if (canGrowAllowed() && !m_noLimit) {
        mask |= commonMaxLinesOption;
        lines = m_maxLines;
    }
    if (m_suppressIfDuplicated != Mixed)
        mask |= commonDuplicatedOption;
    if (m_suppressBlankLines != Mixed)
        mask |= commonBlankLinesOption;
    // Mixed and Unchecked both store 0 here; only the mask bit tells them apart when the record is
    // read back.
    const auto duplicated = static_cast<uint16_t>(m_suppressIfDuplicated == Checked ? 1 : 0);
    const auto blankLines = static_cast<uint16_t>(m_suppressBlankLines == Checked ? 1 : 0);
    // With a limit of 12, duplicates Unchecked and blank lines Checked, the mask is 7, the first
    // word 0x000C0007 and the second 0x00010000.
    m_sample->setTextOptions({mask | (static_cast<uint32_t>(lines) << 16),
        duplicated | (static_cast<uint32_t>(blankLines) << 16)});
    // The values are also stored one by one, because applyToObject reads them from these getters
    // and not from the record.
    m_sample->setMaxNumberOfLines(lines);
    m_sample->setSuppressIfDuplicated(duplicated);
    m_sample->setSuppressEmbeddedFieldBlankLines(blankLines);
}

// Writes all the members into the sample in one go, so a stale member would overwrite a good
// value. That is why the handlers for checks and lists call readChecks first, and why nothing is
// written while m_loading is up.
void VCommonFieldFormatPage::writeCommonValues()
{
    Format* format = objectFormat();
    if (!format || m_loading)
        return;
    // The line limit goes with growing: an Unchecked can grow box drops it, while a Mixed one
    // keeps it.
    if (m_canGrow == Unchecked) {
        m_maxLines = 0;
        m_noLimit = true;
    }
    if (RDFieldFormat* field = m_sample->getFieldFormat()) {
        if (isStringField()) {
            RDStringFieldFormat& string = field->getStringFormat();
            // Clearing the bit is enough to lift the limit. The old number may stay in the string
            // format, since loadFieldValues looks at the bit before the number.
            if (m_noLimit) {
                string.setSetMask(string.getSetMask() & ~RDStringFieldFormat::MaxNumberOfLinesBit);
            } else {
                string.setMaxNumberOfLines(m_maxLines);
                string.setSetMask(string.getSetMask() | RDStringFieldFormat::MaxNumberOfLinesBit);
            }
            m_sample->setMaxNumberOfLines(m_noLimit ? 0 : m_maxLines);
        }
        RDCommonFieldFormat& common = field->getCommonFormat();
        if (m_suppressIfDuplicated == Mixed) {
            common.setSetMask(common.getSetMask() & ~RDCommonFieldFormat::SuppressIfDuplicatedBit);
        } else {
            common.setSuppressIfDuplicated(static_cast<uint16_t>(m_suppressIfDuplicated == Checked ? 1 : 0));
            common.setSetMask(common.getSetMask() | RDCommonFieldFormat::SuppressIfDuplicatedBit);
        }
    }
    if (hasTextOptions())
        writeTextOptions();

    commonWriteCheck(*format, Format::VisibleBit, m_suppress, &Format::setVisible, true);
    // A list without a selection reports -1, which plays the part that Mixed plays for a check.
    if (m_alignment < 0) {
        format->setSetMask(format->getSetMask() & ~Format::HorAlignmentBit);
    } else {
        format->setHorAlignment(m_alignment);
        format->setSetMask(format->getSetMask() | Format::HorAlignmentBit);
    }
    // Grids and the defaults sheet show the check off and disabled: what the
    // format holds stays, as a check the user cannot change writes nothing.
    if (!m_sample->isKind9Or10Or12())
        commonWriteCheck(*format, Format::KeepTogetherBit, m_keepTogether, &Format::setKeepObjectTogether, false);
    commonWriteCheck(*format, Format::CloseAtPageBreakBit, m_closeBorder, &Format::setCloseAtPageBreak, true);
    // A sample that may not grow carries no can grow value at all, whatever the check shows.
    if (canGrowAllowed())
        commonWriteCheck(*format, Format::CanGrowBit, m_canGrow, &Format::setCanGrowFlag, false);
    else
        format->setSetMask(format->getSetMask() & ~Format::CanGrowBit);
    if (m_rotationIndex < 0) {
        format->setSetMask(format->getSetMask() & ~Format::RotationBit);
    } else {
        format->setRotationAngle(commonRotations[m_rotationIndex]);
        format->setSetMask(format->getSetMask() | Format::RotationBit);
    }
    // A Mixed check and a sample that may not repeat end alike, with the set bit cleared.
    if (m_sample->isRepeatOnHorizontalPagesAllowed() && m_repeat != Mixed) {
        (void)format->setRepeatOnHorizontalPages(static_cast<uint16_t>(m_repeat == Checked ? 1 : 0));
        format->setSetMask(format->getSetMask() | Format::SpareFlagCBit);
    } else {
        format->setSetMask(format->getSetMask() & ~Format::SpareFlagCBit);
    }
    // The sample box has no window until OnInitDialog has attached it, and writes before that have
    // nothing to repaint.
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

// Takes the states straight from the controls without a data exchange. The button states are
// stored unconverted, which relies on Unchecked, Checked and Mixed having the same values as the
// Windows states. m_rotationAngle is not updated, so onRotation derives it from the index.
void VCommonFieldFormatPage::readChecks()
{
    if (!m_hWnd)
        return;
    auto check = [this](int id) { return static_cast<int>(SendDlgItemMessageW(m_hWnd, id, BM_GETCHECK, 0, 0)); };
    m_suppress = check(SuppressControl);
    m_keepTogether = check(KeepTogetherControl);
    m_closeBorder = check(CloseBorderControl);
    m_canGrow = check(CanGrowControl);
    m_repeat = check(RepeatControl);
    m_readOnly = check(ReadOnlyControl);
    m_suppressIfDuplicated = check(SuppressIfDuplicatedControl);
    m_suppressBlankLines = check(SuppressBlankLinesControl);
    m_alignment = static_cast<int>(SendDlgItemMessageW(m_hWnd, AlignmentControl, CB_GETCURSEL, 0, 0));
    m_rotationIndex = static_cast<int>(SendDlgItemMessageW(m_hWnd, RotationControl, CB_GETCURSEL, 0, 0));
}

// Stores the text on each change of the edit box. The set bit is raised even when the user empties
// the box, so an empty tool tip counts as a chosen value and not as an undecided one.
void VCommonFieldFormatPage::onToolTip()
{
    Format* format = objectFormat();
    if (!format || m_loading)
        return;
    m_toolTip = CString(ControlText(GetDlgItem(ToolTipControl)));
    format->setToolTipTextValue(m_toolTip);
    format->setSetMask(format->getSetMask() | Format::ToolTipTextBit);
}

// Only the leading digits count: "12x" gives 12, while "x" gives 0 and so no limit. The edit box
// is not rewritten from here, so the text stays as typed.
void VCommonFieldFormatPage::onMaxLines()
{
    if (m_loading)
        return;
    CString text = CString(ControlText(GetDlgItem(MaxLinesControl)));
    text.TrimLeft();
    text.TrimRight();
    m_noLimit = text.IsEmpty();
    uint32_t lines = 0;
    for (char16_t c : text.view()) {
        if (c < u'0' || c > u'9')
            break;
        lines = lines * 10 + static_cast<uint32_t>(c - u'0');
        // Testing after each digit keeps the sum within 32 bits: it is at most 65535 before the
        // next step, which can then reach 655359 at the most. A larger entry such as 70000 becomes
        // 65535, the most m_maxLines can hold.
        if (lines > 0xFFFF) {
            lines = 0xFFFF;
            break;
        }
    }
    m_maxLines = static_cast<uint16_t>(lines);
    if (m_maxLines == 0)
        m_noLimit = true;
    readChecks();
    writeCommonValues();
}

void VCommonFieldFormatPage::updateMaxLinesControls()
{
    // A Mixed can grow check is not enough to open the line limit; it has to be Checked.
    const bool enabled = m_canGrow == Checked && canGrowAllowed() && !(m_sample && m_sample->isKindFrom5To8())
        && !m_subreport;
    for (int id : {MaxLinesControl, MaxLinesLabel, NoLimitLabel})
        enableControl(id, enabled);
    // Setting the text makes the edit box send EN_CHANGE, which would run onMaxLines and write to
    // the sample. The flag ends up false whatever it was before the call.
    m_loading = true;
    const std::string digits = m_noLimit ? std::string() : std::to_string(m_maxLines);
    ::SetWindowTextW(GetDlgItem(MaxLinesControl), std::u16string(digits.begin(), digits.end()).c_str());
    m_loading = false;
}

void VCommonFieldFormatPage::onCanGrow()
{
    readChecks();
    // An undecided can grow state goes only with the upright position, so any other selection is
    // removed from the list. CB_SETCURSEL sends no CBN_SELCHANGE, so onRotation does not run in
    // answer to this.
    if (m_canGrow == Mixed && m_rotationIndex != 0) {
        m_rotationIndex = -1;
        m_rotationAngle = -1.0;
        SendDlgItemMessageW(m_hWnd, RotationControl, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    // The write comes first because it may reset the line limit, which the next call then shows.
    writeCommonValues();
    updateMaxLinesControls();
}

void VCommonFieldFormatPage::onRotation()
{
    readChecks();
    m_rotationAngle = m_rotationIndex >= 0 ? commonRotations[m_rotationIndex] : -1.0;
    // Turned objects may not grow. BM_SETCHECK sends no click, so onCanGrow is called directly to
    // drop the line limit and refresh its controls; the check and its formula button are disabled
    // after that.
    if (m_rotationIndex == 1 || m_rotationIndex == 2) {
        SendDlgItemMessageW(m_hWnd, CanGrowControl, BM_SETCHECK, BST_UNCHECKED, 0);
        onCanGrow();
        enableControl(CanGrowControl, false);
        enableControl(CanGrowFormula, false);
    } else if (m_rotationIndex == 0) {
        // Back upright, growing is offered again, except where a field manager is present and the
        // sample does not permit it.
        if (!(m_fieldManager && !canGrowAllowed())) {
            enableControl(CanGrowControl, true);
            enableControl(CanGrowFormula, true);
        }
    } else {
        // The third state has to be enabled before it can be set, as a two-state check box cannot
        // show it.
        setCheckTriState(CanGrowControl, true);
        SendDlgItemMessageW(m_hWnd, CanGrowControl, BM_SETCHECK, static_cast<WPARAM>(Mixed), 0);
        enableControl(CanGrowControl, true);
    }
    // The can grow box may have been changed from code above, so the members are read again before
    // they are stored.
    readChecks();
    writeCommonValues();
}

RDFormulaFieldDefinition* VCommonFieldFormatPage::formulaOf(const FormulaButton& button) const
{
    if (button.slot < 0) {
        const RDFieldFormat* field = m_sample ? m_sample->getFieldFormat() : nullptr;
        return field ? field->getCommonFormat().getSuppressIfDuplicatedFormula() : nullptr;
    }
    const Format* format = objectFormat();
    return format ? format->getSlotFormula(button.slot) : nullptr;
}

// Looks at the set bit alone. A raised bit with a null formula is a different state from a clear
// bit, so refreshPictures asks for both the formula and this answer.
bool VCommonFieldFormatPage::formulaSet(const FormulaButton& button) const
{
    if (button.slot < 0) {
        const RDFieldFormat* field = m_sample ? m_sample->getFieldFormat() : nullptr;
        return field && field->getCommonFormat().carries(button.setBit);
    }
    const Format* format = objectFormat();
    return format && format->carries(button.setBit);
}

void VCommonFieldFormatPage::editCommonFormula(const FormulaButton& button)
{
    Format* format = objectFormat();
    if (!format)
        return;
    RDFormulaFieldDefinition* const before = formulaOf(button);
    // Taken before the edit, because the dialog may change the text inside the same formula
    // object, and afterwards the earlier state could not be told from the pointer.
    const bool displayStringBefore = before && !before->getFormulaText().IsEmpty();
    RDFormulaFieldDefinition* formula = before;
    (void)editConditionFormula(formula, button.valueKind, button.attributeId);
    // editConditionFormula receives the pointer by reference and may replace or clear it. Only a
    // different pointer needs attaching; an edit within the same object leaves the slot and the
    // set bit alone.
    if (formula != before) {
        if (button.slot < 0) {
            RDCommonFieldFormat& common = m_sample->getFieldFormat()->getCommonFormat();
            common.setSuppressIfDuplicatedFormula(formula);
            common.setSetMask(common.getSetMask() | button.setBit);
        } else {
            format->attachFormula(button.slot, formula);
            // The bit is raised for a null formula too, so removing a formula counts as a setting.
            format->setSetMask(format->getSetMask() | button.setBit);
        }
        // The format holds its own use now.
        if (formula)
            formula->releaseUse();
    }
    if (button.id == DisplayStringFormula && m_hasFieldFormat) {
        const RDFormulaFieldDefinition* after = formulaOf(button);
        const bool displayStringAfter = after && !after->getFormulaText().IsEmpty();
        CWnd* parent = m_hWnd ? GetParent() : nullptr;
        auto* sheet = dynamic_cast<VFieldFormatSheetBase*>(parent);
        // The value type page is present only while there is no display string formula with text.
        // Comparing the states before and after keeps an edit from "a" to "b" from removing the
        // page a second time. Under any other kind of parent sheet the cast gives null and the
        // pages stay.
        if (sheet && displayStringAfter != displayStringBefore) {
            if (displayStringAfter)
                (void)sheet->removeValueTypePage();
            else
                (void)sheet->insertValueTypePage();
        }
    }
    refreshPictures();
}

// Buttons that OnInitDialog did not attach have no window and are passed over.
void VCommonFieldFormatPage::refreshPictures()
{
    for (size_t i = 0; i < FormulaButtons.size(); ++i) {
        CSImageButton& button = m_formulaButtons[i];
        if (button.m_hWnd)
            (void)SetFormulaButtonBitmap(formulaOf(FormulaButtons[i]), button, !formulaSet(FormulaButtons[i]));
    }
}

// Hiding also disables, so that a hidden control cannot be operated from the keyboard. Showing
// does not enable it again; a caller that wants that must do it, as updateCommonEnables does for
// the blank lines check.
void VCommonFieldFormatPage::showControl(int id, bool shown)
{
    if (HWND control = GetDlgItem(id)) {
        ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
        if (!shown)
            ::EnableWindow(control, FALSE);
    }
}

void VCommonFieldFormatPage::enableControl(int id, bool enabled)
{
    if (HWND control = GetDlgItem(id))
        ::EnableWindow(control, enabled);
}

void VCommonFieldFormatPage::updateCommonEnables()
{
    const bool textSample = m_textObject && !m_textMode;
    showControl(SuppressBlankLinesControl, textSample);
    if (textSample)
        enableControl(SuppressBlankLinesControl, true);
    if (m_textObject) {
        showControl(SuppressIfDuplicatedFormula, false);
        showControl(AlignmentFormula, false);
    } else if (!m_hasFieldFormat && (!m_sample || m_sample->getKind() != 14)) {
        for (int id : {SuppressIfDuplicatedControl, DuplicatedGroupControl, SuppressIfDuplicatedFormula})
            showControl(id, false);
    }
    if (!m_hasFieldFormat && !m_textObject && !m_alignmentAllowed) {
        for (int id : {AlignmentControl, AlignmentLabel, AlignmentFormula})
            enableControl(id, false);
    }
    // onRotation runs only when the user changes the list, so an object that arrives already
    // turned gets the same treatment here.
    const bool turned = m_rotationIndex == 1 || m_rotationIndex == 2;
    if (m_fieldManager) {
        if (!canGrowAllowed() || turned) {
            enableControl(CanGrowControl, false);
            enableControl(CanGrowFormula, false);
        }
        if (!m_hasFieldFormat)
            enableControl(DisplayStringFormula, false);
    } else {
        // Without a field manager the loop leaves only the CSS class button visible, and the next
        // call greys it. The tool tip controls are hidden in this case as well.
        for (const FormulaButton& button : FormulaButtons)
            showControl(button.id, button.id == CssClassFormula);
        enableControl(CssClassFormula, false);
        showControl(ToolTipLabel, false);
        showControl(ToolTipControl, false);
        if (turned)
            enableControl(CanGrowControl, false);
    }
    const bool rotation = m_hasFieldFormat || m_textObject || (m_sample && m_sample->getKind() == 14);
    for (int id : {RotationControl, RotationLabel, DegreesLabel})
        showControl(id, rotation);
    if (m_sample && m_sample->isKind9Or10Or12()) {
        enableControl(KeepTogetherControl, false);
        enableControl(KeepTogetherFormula, false);
    }
    refreshPictures();
    updateMaxLinesControls();
    // A name can be edited only for a single object that already has one.
    const bool nameEditable = !m_severalObjects && !m_name.IsEmpty();
    enableControl(NameControl, nameEditable);
    enableControl(NameLabel, nameEditable);
    // Only a Checked read-only state blocks the repeat check; Mixed leaves it usable.
    enableControl(RepeatControl,
        m_sample && m_sample->isRepeatOnHorizontalPagesAllowed() && m_readOnly != Checked);
}

BOOL VCommonFieldFormatPage::OnInitDialog()
{
    // The members are loaded before the base class initialises the dialog, as the data exchange
    // sends them to the controls.
    loadObjectValues();
    loadFieldValues();
    m_loading = true;
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    m_loading = false;
    if (m_sampleBox.SubclassDlgItem(SampleControl, this))
        m_sampleBox.setSample(m_sample);
    if (m_textObject) {
        for (int id : {AlignmentControl, AlignmentLabel, AlignmentFormula})
            showControl(id, false);
    }
    for (size_t i = 0; i < FormulaButtons.size(); ++i) {
        const int id = FormulaButtons[i].id;
        if (id == SuppressIfDuplicatedFormula && !m_hasFieldFormat)
            continue;
        if (id == AlignmentFormula && m_textObject)
            continue;
        // Attaching the buttons has to come before updateCommonEnables, which sets their pictures
        // through refreshPictures.
        m_formulaButtons[i].subclassDlgItem(static_cast<UINT>(id), this);
    }
    if (!m_targetObject || !m_hasFieldFormat) {
        showControl(DisplayStringLabel, false);
        showControl(DisplayStringFormula, false);
    }
    for (int id : {RotationFormula, LockPositionControl, ReadOnlyControl})
        showControl(id, false);
    updateCommonEnables();
    return focus;
}

BOOL VCommonFieldFormatPage::OnSetActive()
{
    // The sample is read again on each activation, so changes made to it while another page was in
    // front appear here.
    loadObjectValues();
    loadFieldValues();
    m_loading = true;
    const BOOL active = VObjectFormatPage::OnSetActive();
    UpdateData(FALSE);
    m_loading = false;
    updateCommonEnables();
    return active;
}

void VCommonFieldFormatPage::DoDataExchange(CDataExchange* exchange)
{
    VObjectFormatPage::DoDataExchange(exchange);
    if (!exchange->m_bSaveAndValidate) {
        // The lists need their entries before DDX_CBIndex below can select one of them.
        commonFillList(GetDlgItem(AlignmentControl), FirstAlignmentText, commonAlignmentCount);
        commonFillList(GetDlgItem(RotationControl), FirstRotationText, 3);
        const std::pair<int, int> checks[] = {{SuppressControl, m_suppress}, {KeepTogetherControl, m_keepTogether},
            {CloseBorderControl, m_closeBorder}, {CanGrowControl, m_canGrow}, {RepeatControl, m_repeat},
            {ReadOnlyControl, m_readOnly}, {SuppressIfDuplicatedControl, m_suppressIfDuplicated},
            {SuppressBlankLinesControl, m_suppressBlankLines}};
        // Only a Mixed value gets the third state, so a check with a definite value switches
        // between on and off.
        for (const auto& [id, value] : checks)
            setCheckTriState(id, value == Mixed);
        // Filling the tool tip box would otherwise run onToolTip and raise the tool tip bit,
        // turning an undecided text into a chosen one.
        m_loading = true;
    }
    DDX_Text(exchange, NameControl, m_name);
    DDX_Text(exchange, CssClassControl, m_cssClass);
    DDX_Text(exchange, ToolTipControl, m_toolTip);
    DDX_Check(exchange, SuppressControl, m_suppress);
    DDX_Check(exchange, KeepTogetherControl, m_keepTogether);
    DDX_Check(exchange, CloseBorderControl, m_closeBorder);
    DDX_Check(exchange, CanGrowControl, m_canGrow);
    DDX_Check(exchange, RepeatControl, m_repeat);
    DDX_Check(exchange, ReadOnlyControl, m_readOnly);
    DDX_Check(exchange, SuppressIfDuplicatedControl, m_suppressIfDuplicated);
    DDX_Check(exchange, SuppressBlankLinesControl, m_suppressBlankLines);
    DDX_CBIndex(exchange, AlignmentControl, m_alignment);
    DDX_CBIndex(exchange, RotationControl, m_rotationIndex);
    if (!exchange->m_bSaveAndValidate) {
        m_loading = false;
        updateMaxLinesControls();
    }
}

// The first character must be a letter, the rest letters, digits or underscores: "Field_1" passes,
// while "1Field", "_a" and an empty name do not.
bool VCommonFieldFormatPage::isValidObjectName(const CString& name)
{
    const std::u16string_view text = name.view();
    if (text.empty() || !commonIsLetter(text.front()))
        return false;
    for (char16_t c : text) {
        if (!commonIsLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_')
            return false;
    }
    return true;
}

// Searches the objects of all sections, ignoring letter case and passing over the edited object
// itself. Without an object or a report definition there is nothing to compare with, and the name
// counts as free.
bool VCommonFieldFormatPage::nameTakenByAnother(const CString& name) const
{
    const RDReportDefinition* definition = m_targetObject ? m_targetObject->getReportDefinition() : nullptr;
    if (!definition)
        return false;
    const RDSectionList& sections = definition->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        RDSection* section = sections.section(s);
        for (int32_t i = 0; section && i < section->getObjectCount(); ++i) {
            RDReportObject* object = section->getObject(i);
            if (object && object != m_targetObject
                && NamesEqualIgnoringCase(CString(object->getName()).view(), name.view()))
                return true;
        }
    }
    return false;
}

BOOL VCommonFieldFormatPage::OnKillActive()
{
    const CString typed = CString(ControlText(GetDlgItem(NameControl)));
    if (m_targetObject && m_sample && typed != m_sample->getName()) {
        // Only another letter case of the same name needs no check: it is
        // the object's own and is taken as typed.
        if (!NamesEqualIgnoringCase(typed.view(), m_sample->getName().view())) {
            // A name that is both taken and malformed is reported as taken.
            const bool taken = nameTakenByAnother(typed);
            if (taken || !isValidObjectName(typed)) {
                (void)MessageBoxFromResourcesForWindow(m_hWnd, VObjectPropertySheet::CaptionId,
                    taken ? NameExistsMessage : NameInvalidMessage, MB_OK | MB_ICONEXCLAMATION, {typed});
                ::SetFocus(GetDlgItem(NameControl));
                // FALSE keeps the property sheet on this page. The return comes before setName and
                // the base class call, so the rejected name does not reach the sample.
                return FALSE;
            }
        }
        m_sample->setName(typed);
    }
    if (Format* format = objectFormat()) {
        // The class box has no handler in OnCmdMsg, so its text is collected when the page is
        // left. Equal text leaves the set bit as it is.
        const CString css = CString(ControlText(GetDlgItem(CssClassControl)));
        if (css != format->getCssClass()) {
            format->setCssClass(css);
            format->setSetMask(format->getSetMask() | Format::CssClassBit);
        }
    }
    const BOOL left = VObjectFormatPage::OnKillActive();
    if (left && isStringField())
        writeCommonValues();
    return left;
}

BOOL VCommonFieldFormatPage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (code == BN_CLICKED) {
        for (const FormulaButton& button : FormulaButtons) {
            if (button.id == control) {
                editCommonFormula(button);
                return TRUE;
            }
        }
        if (control == CanGrowControl) {
            onCanGrow();
            return TRUE;
        }
        if (control == ReadOnlyControl) {
            // The repeat check depends on the read-only state, so this click also has to bring the
            // enabled controls up to date; the checks below do not need that.
            readChecks();
            writeCommonValues();
            updateCommonEnables();
            return TRUE;
        }
        if (control == SuppressControl || control == KeepTogetherControl || control == CloseBorderControl
            || control == RepeatControl || control == SuppressIfDuplicatedControl
            || control == SuppressBlankLinesControl) {
            readChecks();
            writeCommonValues();
            return TRUE;
        }
    }
    if (code == CBN_SELCHANGE && control == AlignmentControl) {
        readChecks();
        writeCommonValues();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && control == RotationControl) {
        onRotation();
        return TRUE;
    }
    if (code == EN_CHANGE && control == ToolTipControl) {
        onToolTip();
        return TRUE;
    }
    if (code == EN_CHANGE && control == MaxLinesControl) {
        onMaxLines();
        return TRUE;
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}

// Applies the object format, the line limit, the text options and the name in that order. A
// non-zero status from a setter ends the work at once, and the steps before it stay applied.
uint32_t VCommonFieldFormatPage::applyToObject(RDReportDocument*, RDReportObject* object)
{
    if (!m_sample || !object)
        return Status::Ok;
    if (const Format* format = objectFormat()) {
        if (const uint32_t status = object->setObjectFormat(*format))
            return status;
    }
    auto* field = dynamic_cast<RDFieldObject*>(object);
    const auto* own = field ? dynamic_cast<const RDFieldFormat*>(field->getFieldFormat()) : nullptr;
    if (own && isStringField()) {
        // Starting from a copy of the object's own field format means that only the line limit
        // changes; the sample's other field settings are not transferred here.
        RDFieldFormat lines(*own);
        RDStringFieldFormat& string = lines.getStringFormat();
        string.setMaxNumberOfLines(m_sample->getMaxNumberOfLines());
        string.setSetMask(string.getSetMask() | RDStringFieldFormat::MaxNumberOfLinesBit);
        if (const uint32_t status = field->setFieldFormat(lines))
            return status;
    }
    if (auto* text = dynamic_cast<RDTextObject*>(object); text && m_textObject) {
        RDTextObject::TextFormatOptions options;
        // The present options are read first, so that those not overwritten below go back
        // unchanged.
        text->getTextFormatOptions(options);
        options.maxNumberOfLines = m_sample->getMaxNumberOfLines();
        options.suppressIfDuplicated = m_sample->getSuppressIfDuplicated();
        options.suppressBlankLines = m_sample->getSuppressEmbeddedFieldBlankLines();
        text->setTextFormatOptions(options);
    }
    // An empty or unchanged name is not passed on; only a real renaming can end in NotSupported.
    if (m_sample->getName().IsEmpty() || m_sample->getName() == CString(object->getName()))
        return Status::Ok;
    return object->setName(m_sample->getName()) ? Status::Ok : Status::NotSupported;
}
