/*
 * Judges a typed name against the old name and the report's fields, and maps a kind of field to
 * its string and help ids. The constructor copies the kind's message ids from a table; check then
 * tests the name in a fixed order, stops at the first failure and leaves the reason in m_refusal
 * through refuse. Whether the old name is empty tells a new field from a rename throughout.
 */
#include "designer/formula/VFieldNameDialogModel.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/names/FormulaReservedWords.h"
#include "foundation/strings/CSString.h"

namespace {

constexpr int32_t fieldNameCustomFunctionKind = RDFieldDefinition::CustomFunctionKind;

struct FieldNameKindTexts {
    int32_t kind;
    uint32_t newCaption;
    uint32_t renameCaption;
    uint32_t emptyMessage;
    uint32_t existsMessage;
};

// Custom functions have 0 for both messages because check refuses them with the four ids of their
// own below.
constexpr FieldNameKindTexts fieldNameKindTexts[] = {
    {RDFieldDefinition::FormulaKind, 17414, 16870, 17087, 17090},
    {RDFieldDefinition::ParameterKind, 17416, 16897, 17089, 17088},
    {RDFieldDefinition::RunningTotalKind, 17417, 17345, 17412, 17342},
    {RDFieldDefinition::SQLExpressionKind, 17415, 17413, 17410, 17411},
    {RDFieldDefinition::CustomFunctionKind, 18106, 18105, 0, 0},
};

const FieldNameKindTexts* fieldNameTextsOf(int32_t kind)
{
    for (const FieldNameKindTexts& texts : fieldNameKindTexts)
        if (texts.kind == kind)
            return &texts;
    return nullptr;
}

constexpr uint32_t customFunctionExists = 18100;
constexpr uint32_t customFunctionEmpty = 18101;
constexpr uint32_t customFunctionBadName = 18102;
constexpr uint32_t customFunctionReserved = 18103;

} // namespace

VFieldNameDialogModel::VFieldNameDialogModel(RDFieldManager& manager, int32_t kind, const CString& oldName)
    : m_manager(manager), m_oldName(oldName), m_kind(kind)
{
    if (const FieldNameKindTexts* texts = fieldNameTextsOf(kind)) {
        m_emptyMessageId = texts->emptyMessage;
        m_existsMessageId = texts->existsMessage;
    }
}

uint32_t VFieldNameDialogModel::getCaptionId() const
{
    const FieldNameKindTexts* texts = fieldNameTextsOf(m_kind);
    if (!texts)
        return 0;
    return m_oldName.IsEmpty() ? texts->newCaption : texts->renameCaption;
}

// On template 16733 the kinds get neighbouring ids: renaming a formula 36733, a parameter 36734, a
// new SQL expression 36735, renaming one 36736, a running total 36737. A new formula and any kind
// not listed keep 16733.
uint32_t VFieldNameDialogModel::getHelpId(uint32_t templateId, bool withExpertButton) const
{
    if (withExpertButton)
        return templateId;
    const bool renaming = !m_oldName.IsEmpty();
    switch (m_kind) {
    case RDFieldDefinition::FormulaKind:
        return renaming ? templateId + 20000 : templateId;
    case RDFieldDefinition::ParameterKind:
        return templateId + 20001;
    case RDFieldDefinition::RunningTotalKind:
        return templateId + 20004;
    case RDFieldDefinition::SQLExpressionKind:
        return templateId + (renaming ? 20003 : 20002);
    default:
        return templateId;
    }
}

// Looks among the fields of the model's own kind, so a formula and a parameter may share a name.
// An unknown kind finds nothing, and its names are never refused as taken.
bool VFieldNameDialogModel::nameExists(const CString& name) const
{
    switch (m_kind) {
    case RDFieldDefinition::FormulaKind:
        return m_manager.findFormulaField(name) != nullptr;
    case RDFieldDefinition::ParameterKind:
        return m_manager.findPromptingVarFieldByName(name) != nullptr;
    case RDFieldDefinition::RunningTotalKind:
        return m_manager.findRunningTotalField(name) != nullptr;
    case RDFieldDefinition::SQLExpressionKind:
        return m_manager.findSQLExpressionField(name) != nullptr;
    case fieldNameCustomFunctionKind:
        return m_manager.findCustomFunctionField(name) != nullptr;
    default:
        return false;
    }
}

// The reserved-word text is the one that has the name inserted. A message id of 0 gives an empty
// refusal, which the dialog takes as nothing to show.
VFieldNameDialogModel::Answer VFieldNameDialogModel::refuse(uint32_t messageId, const CString& name)
{
    m_refusal.Empty();
    CSString text;
    if (messageId == customFunctionReserved)
        text.formatResource(messageId, {name.GetString()});
    else if (messageId)
        text.loadStringSafe(messageId);
    m_refusal = text;
    return Answer::Refused;
}

// Renaming "Total" to "Total" is Unchanged, while "TOTAL" is a case-only change: it skips the
// search for a holder of the name but must still pass the other tests.
VFieldNameDialogModel::Answer VFieldNameDialogModel::check(const CString& name)
{
    m_refusal.Empty();
    if (!m_oldName.IsEmpty() && name == m_oldName)
        return Answer::Unchanged;
    // A name that differs from the old one in case only renames the field
    // itself: no other field holds it.
    const bool caseOnly = !m_oldName.IsEmpty() && name.CompareNoCase(m_oldName) == 0;
    if (m_kind == fieldNameCustomFunctionKind) {
        if (name.IsEmpty())
            return refuse(customFunctionEmpty, name);
        // Tested before the syntax, so a custom function name that is both taken and malformed is
        // reported as taken.
        if (!caseOnly && nameExists(name))
            return refuse(customFunctionExists, name);
        if (!IsValidFormulaName(name))
            return refuse(customFunctionBadName, name);
        if (IsReservedWord(name))
            return refuse(customFunctionReserved, name);
        return Answer::Accept;
    }
    if (name.IsEmpty())
        return refuse(m_emptyMessageId, name);
    if (!caseOnly && nameExists(name))
        return refuse(m_existsMessageId, name);
    return Answer::Accept;
}
