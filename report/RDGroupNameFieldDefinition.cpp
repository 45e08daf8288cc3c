#include "report/RDGroupNameFieldDefinition.h"

#include "foundation/MessageFormatter.h"
#include "report/RDFormulaFieldDefinition.h"

#include <array>

IMPLEMENT_DYNAMIC(RDGroupNameFieldDefinition, RDFieldDefinition)

RDGroupNameFieldDefinition::RDGroupNameFieldDefinition(RDFieldManager* manager, int32_t gridKind,
    uint16_t groupNumber, RDFormulaFieldDefinition* customNameFormula)
    : RDFieldDefinition(manager), m_gridKind(gridKind), m_groupNumber(groupNumber)
{
    setCustomNameFormula(customNameFormula);
}

RDGroupNameFieldDefinition::~RDGroupNameFieldDefinition()
{
    setCustomNameFormula(nullptr);
}

CString RDGroupNameFieldDefinition::getFormulaName() const
{
    const char16_t* format = u"Group #%1d Name";
    if (m_gridKind == 1)
        format = u"Column #%1d Name";
    else if (m_gridKind == 2)
        format = u"Row #%1d Name";
    std::array<char16_t, 64> text{};
    const MessageArgument arguments[] = {MessageArgument(static_cast<int32_t>((m_groupNumber & 0xFF) + 1))};
    if (!FormatMessageText(text.data(), text.size(), format, arguments))
        return CString();
    return CString(text.data());
}

void RDGroupNameFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2 && sender == m_customNameFormula)
        m_customNameFormula = nullptr;
    RDFieldDefinition::update(sender, hint, data);
}

void RDGroupNameFieldDefinition::setGridIdentity(int32_t gridKind, uint16_t groupNumber)
{
    m_gridKind = gridKind;
    m_groupNumber = groupNumber;
}

void RDGroupNameFieldDefinition::setCustomNameFormula(RDFormulaFieldDefinition* formula)
{
    AssignFieldDefinitionRef(m_customNameFormula, formula, this, 0);
}
