/*
 * Carries two values, fixed at construction, to the receivers of the change.
 */
#include "report/definition/RDInvalidatePagesControl.h"

IMPLEMENT_DYNAMIC(RDInvalidatePagesControl, CSChangeData)

RDInvalidatePagesControl::RDInvalidatePagesControl(uint16_t kind, uint16_t regenerate)
    : m_kind(kind), m_regenerate(regenerate)
{
}
