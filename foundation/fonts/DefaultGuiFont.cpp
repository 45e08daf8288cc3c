/*
 * Wraps the stock font on the first call, once even when several threads call.
 */
#include "foundation/fonts/DefaultGuiFont.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CGdiObject.h"

CFont* getDefaultGuiFont()
{
    static CFont* font = [] {
        auto* made = new CFont;
        made->Attach(GetStockObject(DEFAULT_GUI_FONT));
        return made;
    }();
    return font;
}
