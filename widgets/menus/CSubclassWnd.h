#pragma once
// Hooks on a window's messages without deriving from the window's class:
// any number of CSubclassWnd objects chain on one window, the one hooked
// last seeing each message first. Each passes what it does not keep to
// the next with handleMessage; after the last the window's own procedure
// runs. WM_NCDESTROY unhooks every hook of the window before the window's
// procedure gets it. The hooks run on the window's thread; a hook must be
// unhooked (or its window gone) before it is destroyed.
#include "platform/mfc/collections/CHashMap.h"
#include "platform/mfc/core/CObject.h"
#include "platform/user/Messages.h"
#include "platform/user/Windows.h"

class CWnd;

class CSubclassWnd : public CObject {
    DECLARE_DYNAMIC(CSubclassWnd)
public:
    CSubclassWnd() = default;
    ~CSubclassWnd() override;
    CSubclassWnd(const CSubclassWnd&) = delete;
    CSubclassWnd& operator=(const CSubclassWnd&) = delete;

    // With a window, installs this hook in front of the window's chain;
    // with null, removes it from the chain of the window it hooks. TRUE.
    BOOL hook(CWnd* pWnd);
    // The default: the next hook's handling, else the window's own procedure.
    virtual LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    BOOL isHooked() const { return m_window != nullptr; }
    // The message the hook procedure is handling on this thread (all zero outside one).
    static const MSG& currentMessage();

    CWnd* m_window = nullptr;
    WNDPROC m_prevProc = nullptr;
    CSubclassWnd* m_nextHook = nullptr;

private:
    // The handle hooked, kept apart from m_window, whose object may let go of it first.
    HWND m_hookedWindow = nullptr;
    friend class CSubclassWndMap;
    static LRESULT hookProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
};

// The process's table from a window handle to the hook installed last on it.
class CSubclassWndMap : public CMapPtrToPtr {
    DECLARE_DYNAMIC(CSubclassWndMap)
public:
    CSubclassWndMap() : CMapPtrToPtr(10) {}

    // The one table, made on first use.
    static CSubclassWndMap& instance();

    void add(HWND window, CSubclassWnd* hook);
    void remove(CSubclassWnd* hook);
    // Every hook of the window, so it has none.
    void removeAll(HWND window);
    CSubclassWnd* lookup(HWND window) const;
};
