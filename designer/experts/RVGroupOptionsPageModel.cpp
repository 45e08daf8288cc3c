/*
 * Decides how a group is named: not customised, after an existing field, or by a formula. Both
 * customised kinds are stored as a formula on the record; a field choice is wrapped in a fixed
 * ToText text, which is unwrapped again to find the field. setup reads the record's kind, the page
 * changes the choice, and applyTo writes the result to a record that need not be the one read. The
 * formula workshop is the exception, as it changes the record from setup at once.
 */
#include "designer/experts/RVGroupOptionsPageModel.h"

#include "designer/format/FormatFormulaRequest.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "report/sections/RDGroupOptions.h"

namespace {

constexpr const char16_t* groupNamePrefix = u"ToText ({";
constexpr const char16_t* groupNameSuffix = u"})";

} // namespace

void RVGroupOptionsPageModel::setup(RDGroupOptions* record, RDFieldManager* fieldManager)
{
    m_record = record;
    m_fieldManager = fieldManager;
    const int32_t kind = record ? record->getUseCustomName() : RDGroupOptions::NoGroupName;
    // Any other kind turns customising off and presets the existing field choice.
    m_customise = kind == RDGroupOptions::FieldGroupName || kind == RDGroupOptions::FormulaGroupName;
    m_choice = kind == RDGroupOptions::FormulaGroupName ? FormulaChoice : ExistingFieldChoice;
}

void RVGroupOptionsPageModel::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        m_customise = false;
        return;
    }
    // Enabling reads the kind from the record again, so a choice made on the page but not yet
    // written there is replaced.
    const int32_t kind = m_record ? m_record->getUseCustomName() : RDGroupOptions::NoGroupName;
    m_customise = kind == RDGroupOptions::FieldGroupName || kind == RDGroupOptions::FormulaGroupName;
    m_choice = kind == RDGroupOptions::FormulaGroupName ? FormulaChoice : ExistingFieldChoice;
}

// Null without a record, without a formula, or when the field held is not a formula field.
RDFormulaFieldDefinition* RVGroupOptionsPageModel::nameFormula() const
{
    return m_record ? dynamic_cast<RDFormulaFieldDefinition*>(m_record->getCustomNameFormula()) : nullptr;
}

RDFormulaFieldDefinition* RVGroupOptionsPageModel::makeNameFormula() const
{
    RDFormulaFieldDefinition* formula = nullptr;
    // A result that tests true counts as failure, so the formula is returned only when the call
    // gives zero or false.
    if (!m_fieldManager || m_fieldManager->createFormulaField(NameFormulaName, formula, NameFormulaUseKind))
        return nullptr;
    return formula;
}

CString RVGroupOptionsPageModel::namingFieldFormulaName() const
{
    const RDFormulaFieldDefinition* formula = nameFormula();
    if (!m_record || m_record->getUseCustomName() != RDGroupOptions::FieldGroupName || !formula)
        return CString();
    CString text = formula->getFormulaText();
    const CString prefix(groupNamePrefix);
    const CString suffix(groupNameSuffix);
    // The prefix has 9 characters and the suffix 2, so from the 22 of "ToText ({Orders.City})" the
    // middle 11, Orders.City, are returned. A text of 11 or fewer has no name inside and is
    // returned whole, like any other text that does not fit the pattern.
    if (text.GetLength() > prefix.GetLength() + suffix.GetLength() && text.Left(prefix.GetLength()) == prefix
        && text.Right(suffix.GetLength()) == suffix)
        return text.Mid(prefix.GetLength(), text.GetLength() - prefix.GetLength() - suffix.GetLength());
    return text;
}

// True means that the workshop was run, even if it was cancelled; false means that there was no
// record or no formula could be made.
bool RVGroupOptionsPageModel::editNameFormula(CWnd* owner)
{
    if (!m_record)
        return false;
    RDFormulaFieldDefinition* formula = nameFormula();
    if (!formula) {
        formula = makeNameFormula();
        if (!formula)
            return false;
        // The record holds it from now on, so that the formula lives while
        // the workshop edits it; kind 2 comes only with OK.
        m_record->setCustomNameFormula(formula);
    }
    // The record may be given another formula below, so this use keeps the old one alive until the
    // matching releaseUse.
    formula->addUse();
    FormatFormulaRequest request;
    request.formula = formula;
    request.fieldManager = m_fieldManager;
    request.owner = owner;
    if (RunFormulaWorkshop(request) && request.formula) {
        m_record->setCustomNameFormula(request.formula);
        m_record->setUseCustomName(RDGroupOptions::FormulaGroupName);
        // The use the workshop handed over; the record holds its own.
        request.formula->releaseUse();
    }
    formula->releaseUse();
    return true;
}

bool RVGroupOptionsPageModel::applyTo(RDGroupOptions& record)
{
    if (!m_record)
        return true;
    RDFieldDefinitionInterface* formula = m_record->getCustomNameFormula();
    // A specified order's named groups name the groups, whether or not the
    // page was shown.
    if (!m_customise || !m_enabled) {
        if (formula)
            record.setCustomNameFormula(nullptr);
        record.setUseCustomName(RDGroupOptions::NoGroupName);
        return true;
    }
    // With the formula choice but no formula, control falls through to the field handling below.
    if (m_choice == FormulaChoice && formula) {
        const auto* compiled = dynamic_cast<const RDFormulaFieldDefinition*>(formula);
        record.setCustomNameFormula(formula);
        // A formula without code stays on the record, but the kind says that no custom name is
        // used.
        record.setUseCustomName(compiled && compiled->getCode() ? RDGroupOptions::FormulaGroupName
                                                                : RDGroupOptions::NoGroupName);
        return true;
    }
    // With no field chosen, the formula and kind of the record from setup are carried over
    // unchanged.
    if (!m_field) {
        const int32_t kind = m_record->getUseCustomName();
        record.setCustomNameFormula(formula);
        record.setUseCustomName(kind);
        return true;
    }
    const RDFieldDefinition* named = m_field->getFieldDefinition(true);
    if (!named)
        return false;
    // An existing name formula is reused, so its text is replaced even if it was written in the
    // workshop.
    RDFormulaFieldDefinition* naming = nameFormula();
    if (!naming) {
        naming = makeNameFormula();
        if (!naming)
            return false;
    }
    // Must keep the form that namingFieldFormulaName takes apart, or the field is not found when
    // the page is next opened. The formula keeps its own syntax.
    naming->setFormulaText(CString(groupNamePrefix) + named->getFormulaName() + groupNameSuffix,
        naming->getSyntax());
    record.setCustomNameFormula(naming);
    record.setUseCustomName(RDGroupOptions::FieldGroupName);
    return true;
}
