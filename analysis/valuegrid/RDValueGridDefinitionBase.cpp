/*
 * Turns an area pair into the grid's group level, with 0 for no pair or a negative level.
 */
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"

#include "report/sections/RDAreaPair.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RDValueGridDefinitionBase, CSObject)

void RDValueGridDefinitionBase::setAreaPair(RDAreaPair* pair)
{
    m_level = pair ? static_cast<uint16_t>(std::max(pair->getLevel(), 0)) : 0;
}
