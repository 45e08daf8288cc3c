/*
 * Hands out one shared classic theme factory, built on first call.
 */
#include "widgets/CSThemeFactory.h"

#include "widgets/CSClassicThemeFactory.h"

CSThemeFactory& getThemeFactory()
{
    static CSClassicThemeFactory factory;
    return factory;
}
