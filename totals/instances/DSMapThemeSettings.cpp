/*
 * Turns a size code into a scale; code 1 takes the default branch.
 */
#include "totals/instances/DSMapThemeSettings.h"

double MapSizeFactor(int16_t sizeCode)
{
    switch (sizeCode) {
    case 0:
        return 0.5;
    case 2:
        return 2.0;
    default:
        return 1.0;
    }
}
