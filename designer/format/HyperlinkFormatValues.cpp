/*
 * Keeps the state of a hyperlink page between reading an object format and writing it back: the
 * link's kind, text, condition formula and hint. open() stores the target that the other methods
 * consult, so it comes first. chooseType() replaces the kind and text, and both end in
 * typeChanged(), which settles the formula and the hint. The label, icon and enabling answers are
 * worked out from the current kind and target, and applyTo() writes the outcome to a format.
 */
#include "designer/format/HyperlinkFormatValues.h"

#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

using ObjectFormat = RDReportObjectFormatInstance;

constexpr uint32_t hyperlinkFirstLabelId = 26530;
constexpr uint32_t hyperlinkFirstHintId = 26540;
constexpr uint32_t hyperlinkWebsiteTextId = 24385;
constexpr uint32_t hyperlinkEmailTextId = 24386;
constexpr uint32_t hyperlinkFileTextId = 25203;
// Kinds a later report-part link may be stored as; the page shows them as
// another report object.
constexpr uint32_t hyperlinkReportPartKinds[] = {11, 12};

// Rests on the order of the kinds: each one up to File counts as typed, so a kind inserted before
// File would become typed as well.
bool hyperlinkTyped(uint32_t type)
{
    return type <= HyperlinkFormatValues::File;
}

bool hyperlinkReportPart(uint32_t type)
{
    return type == HyperlinkFormatValues::ReportPartDrillDown || type == HyperlinkFormatValues::ReportObject;
}

bool hyperlinkFormulaHasText(const RDFieldDefinitionInterface* formula)
{
    return formula && !formula->getFormulaText().IsEmpty();
}

CString hyperlinkString(uint32_t id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

CString HyperlinkFormatValues::defaultTextOf(uint32_t type)
{
    switch (type) {
    case Website:
        return hyperlinkString(hyperlinkWebsiteTextId);
    case Email:
        return hyperlinkString(hyperlinkEmailTextId);
    case File:
        return hyperlinkString(hyperlinkFileTextId);
    default:
        return CString();
    }
}

// Climbs from the report's folder until it reaches one that also holds the chosen path, adding one
// "../" per step. For a report "/reports/Q1/r.rpt" and the choice "/reports/Q10/a.htm",
// "/reports/Q1" fails because a 0 follows it, "/reports" fits after one step, and the result is
// "../Q10/a.htm". A report location without a slash returns the choice unchanged.
CString HyperlinkFormatValues::makeRelativePath(const CString& reportLocation, const CString& chosen)
{
    int p = reportLocation.ReverseFind(u'/');
    if (p < 0)
        return chosen;
    CString folder = reportLocation.Left(p);
    int climb = 0;
    // A folder is common only up to a separator of the chosen path, so
    // "/reports/Q1" is no folder of "/reports/Q10/a.htm".
    auto common = [&](int length) {
        return chosen.GetLength() > length && chosen.Left(length) == folder && chosen.GetString()[length] == u'/';
    };
    // When p is 0 the folder is empty and fits any choice that starts with a slash; a choice
    // without one can run p down to -1, which ends the loop.
    while (p != -1 && !common(p)) {
        ++climb;
        p = folder.ReverseFind(u'/');
        folder = p < 0 ? CString() : folder.Left(p);
    }
    // After climbing, nothing but the root, or nothing at all, is shared, so the full path is
    // kept.
    if (climb > 0 && p < 1)
        return chosen;
    const CString rest = chosen.Mid(p + 1);
    // For a report directly in the root, Mid has cut off the leading slash and it is put back.
    if (climb == 0)
        return p == 0 ? CString(u"/") + rest : rest;
    CString result;
    for (int n = 0; n < climb; ++n)
        result += u"../";
    return result + rest;
}

void HyperlinkFormatValues::open(const RDReportObjectFormat& format, const Target& target)
{
    m_target = target;
    // With the bit clear the page opens as NonUniform, whatever kind is stored, and the stored
    // text is not read.
    const bool linked = (format.getSetMask() & ObjectFormat::HyperlinkBit) != 0;
    m_text = linked ? format.getHyperlinkTextValue() : CString();
    m_formula = format.getHyperlinkConditionFormula();
    m_formulaDropped = false;
    m_openedOnFieldValueType = false;
    m_dataValid = true;
    m_type = format.getHyperlinkKindValue();
    // As m_type is what applyTo() writes, a link opened with one of these kinds is stored back as
    // ReportObject.
    for (uint32_t kind : hyperlinkReportPartKinds) {
        if (m_type == kind)
            m_type = ReportObject;
    }
    // A format without a link kind that still carries a text or a non-empty formula opens as a
    // website link, so that content stays visible.
    if (m_type == NoHyperlink && (!m_text.IsEmpty() || hyperlinkFormulaHasText(m_formula)))
        m_type = Website;
    if (!linked)
        m_type = NonUniform;

    if (hyperlinkTyped(m_type)) {
        if (!m_formula && m_text.IsEmpty())
            m_text = defaultTextOf(m_type);
    } else if (m_type == WebsiteField || m_type == EmailField) {
        m_openedOnFieldValueType = true;
        m_text = m_target.severalObjects ? hyperlinkString(MultipleFieldsTextId) : m_target.fieldName;
    } else if (m_type == ReportPartDrillDown) {
        m_dataValid = reportPartsUsable() && !m_target.reportPartsRefused && m_target.drillDownCandidates > 0;
    } else if (m_type == ReportObject) {
        // An existing link opens without the bookmark that reportObjectEnabled() asks for.
        m_dataValid = reportPartsUsable() && !m_target.reportPartsRefused;
    } else if (m_type > NonUniform) {
        m_dataValid = false;
    }
    // Unusable data falls back to no hyperlink, but m_dataValid stays false until typeChanged()
    // has picked the hint for it.
    if (!m_dataValid) {
        m_type = NoHyperlink;
        m_text = CString();
    }
    typeChanged();
}

void HyperlinkFormatValues::chooseType(uint32_t type)
{
    m_type = type;
    switch (type) {
    case Website:
    case Email:
    case File:
        // A text typed earlier is replaced, even when the same kind is chosen again.
        m_text = defaultTextOf(type);
        break;
    case WebsiteField:
    case EmailField:
        m_text = m_target.severalObjects ? hyperlinkString(MultipleFieldsTextId) : m_target.fieldName;
        break;
    default:
        m_text = CString();
        break;
    }
    typeChanged();
}

void HyperlinkFormatValues::typeChanged()
{
    // Only the typed and report-part links replace a field value link's
    // formula. The e-mail field value keeps it, as the website field value
    // does: both links are made from the field's data.
    if (m_openedOnFieldValueType && m_formula && (hyperlinkTyped(m_type) || hyperlinkReportPart(m_type))) {
        // The flag tells applyTo() that a formula was removed; a null m_formula alone could also
        // mean there was none at opening.
        m_formulaDropped = true;
        m_formula = nullptr;
        m_openedOnFieldValueType = false;
    }
    if (hyperlinkReportPart(m_type)) {
        m_hintId = 0;
    } else if (!m_dataValid) {
        m_hintId = InvalidDataHintId;
        // Reset here so that the invalid data hint lasts only until the next change of type.
        m_dataValid = true;
    } else {
        // A kept report-file link shows the website's hint and label.
        const uint32_t shown = m_type == ReportFile ? Website : m_type;
        // Hint ids follow the kind's number from 26540 on, except that NonUniform takes 26547; the
        // report-part kinds and those past NonUniform get 0.
        m_hintId = shown <= NonUniform && shown != ReportPartDrillDown && shown != ReportObject
            ? (shown == NonUniform ? hyperlinkFirstHintId + 7 : hyperlinkFirstHintId + shown)
            : 0;
    }
}

int32_t HyperlinkFormatValues::checkedType() const
{
    // Neither of these two kinds counts as a checked choice, hence -1.
    return m_type == ReportFile || m_type == NonUniform ? -1 : static_cast<int32_t>(m_type);
}

uint32_t HyperlinkFormatValues::labelId() const
{
    if (m_type == ReportFile)
        return hyperlinkFirstLabelId;
    return m_type <= EmailField ? hyperlinkFirstLabelId + m_type : 0;
}

bool HyperlinkFormatValues::textEnabled() const
{
    return hyperlinkTyped(m_type) && m_target.editable;
}

bool HyperlinkFormatValues::formulaButtonEnabled() const
{
    return hyperlinkTyped(m_type) && m_target.hasReportDefinition && m_target.editable;
}

bool HyperlinkFormatValues::drillDownEnabled() const
{
    return reportPartsUsable() && !m_target.reportPartsRefused && m_target.drillDownCandidates > 0;
}

bool HyperlinkFormatValues::reportObjectEnabled() const
{
    return reportPartsUsable() && !m_target.reportPartsRefused && m_target.hasReportPartBookmark;
}

uint32_t HyperlinkFormatValues::iconId() const
{
    switch (m_type) {
    case Website:
        return 16838;
    case Email:
        return 16837;
    case File:
        return 16836;
    default:
        return 0;
    }
}

void HyperlinkFormatValues::applyTo(RDReportObjectFormat& format) const
{
    // Clearing the bit leaves the format's own kind, text and formula untouched, so an undecided
    // page overwrites nothing.
    if (m_type == NonUniform) {
        format.setSetMask(format.getSetMask() & ~ObjectFormat::HyperlinkBit);
        return;
    }
    uint32_t mask = format.getSetMask() | ObjectFormat::HyperlinkBit;
    // m_formula is not written back by this method: a formula is either cleared here or left as
    // the format has it.
    if (m_formulaDropped) {
        format.setHyperlinkConditionFormula(nullptr);
        mask |= HyperlinkFormulaBit;
    }
    if (hyperlinkTyped(m_type)) {
        // A text that is still one of the three defaults, not just that of the current kind,
        // counts as not filled in and is stored empty.
        const bool bare = m_text == defaultTextOf(Website) || m_text == defaultTextOf(Email)
            || m_text == defaultTextOf(File);
        format.setHyperlinkTextValue(bare ? CString() : m_text);
    } else if (m_type == WebsiteField || m_type == EmailField) {
        mask |= HyperlinkFormulaBit;
        format.setHyperlinkTextValue(CString());
    } else if (m_type != ReportFile) {
        // Kinds that are neither typed nor made from a field lose both formula and text.
        // ReportFile is left out, so such a link passes through with its text intact.
        format.setHyperlinkConditionFormula(nullptr);
        mask |= HyperlinkFormulaBit;
        format.setHyperlinkTextValue(CString());
    }
    format.setSetMask(mask);
    format.setHyperlinkKindValue(m_type);
}
