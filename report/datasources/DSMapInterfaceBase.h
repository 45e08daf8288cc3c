#pragma once
// The process-wide map bridge as the report model and the data engine see
// it: the operations they forward to the map engine's control. The bridge
// itself (the chart and map engine bridge) implements them; the
// application object makes it on first request (PEApp::getMapInterface)
// and owns it.
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSPort;
class DSMapInstance;

class DSMapInterfaceBase : public CSObject {
public:
    // Makes the control hold `instance` (none: no instance is shown) and,
    // unless `layersOnly`, build its whole map; 0 or a status.
    [[nodiscard]] virtual uint32_t drawMap(DSMapInstance* instance, int16_t layersOnly) = 0;
    // The map and its legend in `rect` of the port; with no instance (and
    // none current) the engine's sample picture.
    virtual void drawMapAndLegend(CSPort& port, const RECT& rect, DSMapInstance* instance) = 0;
    // 1 when a region lies under the point of the object; its tooltip text.
    virtual int16_t getTooltipText(int32_t x, int32_t y, const RECT& objectRect, CString& text) = 0;
    virtual void renderPictures(int32_t width, int32_t height) = 0;
    // 1 when a region lies under the point; its name.
    virtual int16_t hitTestRegion(int32_t x, int32_t y, const RECT& objectRect, CString& text) = 0;
    virtual DSMapInstance* getCurrentInstance() const = 0;
    virtual void setDataContext(void* context) = 0;
};
