/*
 * Fills a bounds-change record once, at construction; each bool is kept as a 0 or 1 word for the
 * getters.
 */
#include "objects/pictures/RDChangeObjectBoundsData.h"

IMPLEMENT_DYNAMIC(RDChangeObjectBoundsData, CSChangeData)

RDChangeObjectBoundsData::RDChangeObjectBoundsData(RDReportObject* object, RDSection* section, const RECT& oldBounds,
    bool changeBlocked, bool secondFlag)
    : m_object(object), m_section(section), m_oldBounds(oldBounds), m_secondFlag(secondFlag ? 1 : 0),
      m_changeBlocked(changeBlocked ? 1 : 0)
{
}
