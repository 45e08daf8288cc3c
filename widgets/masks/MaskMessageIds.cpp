/*
 * Fills the table by position, so the ids must follow the Slot order.
 */
#include "widgets/masks/MaskMessageIds.h"

MaskMessageIds StandardMaskMessageIds()
{
    MaskMessageIds table;
    table.ids = {18051, 18050, 18052, 18053, 18049, 18048, 18057, 18058, 18059, 18060,
                 18061, 18054, 18055, 18056, 17165, 17376, 17378, 18064, 18062, 18065};
    return table;
}
