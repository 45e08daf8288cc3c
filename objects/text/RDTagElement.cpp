/*
 * Gives the marker element run-time class information, without creation from an archive.
 */
#include "objects/text/RDTagElement.h"

IMPLEMENT_DYNAMIC(RDTagElement, RDParagraphElement)
