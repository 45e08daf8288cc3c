#pragma once
// The process's one map bridge: every map operation of the report model,
// the page formatter and the exports goes through it to the map control
// it owns; it also answers IMapInterface for callers that hold a map key.
// The application object makes it on first request and deletes it; when
// the control cannot be made there is no bridge and maps are skipped.
#include "chartbridge/map/DSMapControlBase.h"
#include "foundation/containers/CSObArray.h"
#include "platform/kernel/Threads.h"
#include "report/datasources/DSMapInterfaceBase.h"
#include "report/datasources/DSMapKeys.h"

#include <memory>

// Map requests of a worker; kept, never used.
class DSMapJobRequestList : public CSObArray {};

class DSMapBridge : public DSMapInterfaceBase, public IMapInterface {
public:
    DSMapBridge();
    // Deletes the control first.
    ~DSMapBridge() override;

    // Makes the control; 0, 14594 when it cannot be allocated, or the
    // control's own status.
    [[nodiscard]] uint32_t initialize();
    DSMapControlBase* getControl() const { return m_control.get(); }

    // ---- the bridge's operations ----
    [[nodiscard]] uint32_t drawMap(DSMapInstance* instance, int16_t layersOnly) override;
    void drawMapAndLegend(CSPort& port, const RECT& rect, DSMapInstance* instance) override;
    void drawMapPicture(CSPort& port, const RECT& rect, DSMapInstance* instance);
    void drawLegendPicture(CSPort& port, const RECT& rect, DSMapInstance* instance);
    int16_t getTooltipText(int32_t x, int32_t y, const RECT& objectRect, CString& text) override;
    void renderPictures(int32_t width, int32_t height) override;
    int16_t hitTestRegion(int32_t x, int32_t y, const RECT& objectRect, CString& text) override;
    DSMapInstance* getCurrentInstance() const override;
    void setDataContext(void* context) override;

    // ---- IMapInterface ----
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_referenceCount; }
    ULONG Release() override { return m_referenceCount ? --m_referenceCount : 0; }
    HRESULT DrawMap(HDC dc, RECT rect, IMapKey* key) override;
    HRESULT DrawLegend(HDC dc, RECT rect, IMapKey* key) override;
    HRESULT PrepareMap(IMapKey* key) override;
    HRESULT RenderPictures(HDC dc, int32_t cx, int32_t cy) override;
    HRESULT GetCurrentKey(IMapKey** key) override;
    HRESULT GetTooltip(int32_t x, int32_t y, RECT rect, BSTR* text, int32_t* found) override;
    HRESULT GetLayoutRect(HDC dc, RECT rect, IMapKey* key, RECT* out) override;
    HRESULT GetOption(int32_t* value) override;
    HRESULT SetOption(int32_t value) override;

    ULONG getReferenceCount() const { return m_referenceCount; }

private:
    // A port over the context (1, 1, 0, 0), or none.
    static std::unique_ptr<CSPort> portOver(HDC dc);
    static DSMapInstance* instanceOf(IMapKey* key);
    static RECT toLogical(const CSPort& port, const RECT& rect);

    ULONG m_referenceCount = 0;
    CRITICAL_SECTION m_lock{};
    DSMapJobRequestList m_jobs;
    std::unique_ptr<DSMapControlBase> m_control;
    int32_t m_option = 1;
    // The key the current instance was prepared through.
    IMapKey* m_currentKey = nullptr;
};

// Installs the bridge as the application's map interface (the hooks of
// PEApp::getMapInterface).
void InstallMapBridge();
