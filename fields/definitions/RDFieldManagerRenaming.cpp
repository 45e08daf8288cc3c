// The field manager's rewriting of formula texts for a renamed field.
#include "fields/definitions/RDFieldManager.h"

#include "fields/definitions/RDFormulaFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"

namespace {

// The character that marks a reference to a field of the kind in a
// formula: {@formula}, {?parameter}, {#running total}, {%SQL expression}.
char16_t referenceMark(int32_t kind)
{
    switch (kind) {
    case RDFieldDefinition::FormulaKind:
        return u'@';
    case RDFieldDefinition::ParameterKind:
        return u'?';
    case RDFieldDefinition::RunningTotalKind:
        return u'#';
    case RDFieldDefinition::SQLExpressionKind:
        return u'%';
    default:
        return 0;
    }
}

// Every occurrence of `pattern`, ignoring case, left to right; replaced
// text is not searched again.
CString replaceIgnoringCase(const CString& text, const CString& pattern, const CString& replacement)
{
    CString result;
    const int32_t length = pattern.GetLength();
    int32_t position = 0;
    for (int32_t at = 0; at + length <= text.GetLength();) {
        if (text.Mid(at, length).CompareNoCase(pattern) == 0) {
            result += text.Mid(position, at - position) + replacement;
            at += length;
            position = at;
        } else {
            ++at;
        }
    }
    return result + text.Mid(position);
}

void rewrite(RDFieldDefinitionInterface* formula, const CString& pattern, const CString& replacement)
{
    if (!formula || formula->getFormulaText().IsEmpty())
        return;
    formula->setFormulaText(replaceIgnoringCase(formula->getFormulaText(), pattern, replacement),
        formula->getSyntax());
}

} // namespace

void RDFieldManager::renameReferences(const CString& oldName, const CString& newName, int32_t kind)
{
    const char16_t mark = referenceMark(kind);
    if (!mark || oldName == newName)
        return;
    CString pattern(u"{");
    pattern += mark;
    CString replacement = pattern;
    pattern += oldName + u"}";
    replacement += newName + u"}";
    if (m_definition) {
        for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection,
                 RDFieldDefinitionInterface::ViewTimeSelection})
            rewrite(m_definition->getSelectionFormula(useKind), pattern, replacement);
    }
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::FormulaKind); ++i)
        rewrite(getField(RDFieldDefinition::FormulaKind, i), pattern, replacement);
}
