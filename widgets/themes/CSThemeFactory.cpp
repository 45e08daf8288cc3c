/*
 * Hands out a reference to one shared static factory, which callers must not delete.
 */
#include "widgets/themes/CSThemeFactory.h"

#include "widgets/themes/CSClassicThemeFactory.h"

CSThemeFactory& getThemeFactory()
{
    static CSClassicThemeFactory factory;
    return factory;
}
