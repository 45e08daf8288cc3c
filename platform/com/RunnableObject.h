#pragma once
// Objects that must be put into their running state before they are used.
// A component whose objects need no such step simply does not answer
// IRunnableObject.
#include "platform/com/IUnknown.h"

struct IBindCtx;

constexpr IID IID_IRunnableObject = {0x00000126, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IRunnableObject : IUnknown {
    virtual HRESULT GetRunningClass(CLSID* clsid) = 0;
    // Puts the object into its running state; `context` may be null.
    virtual HRESULT Run(IBindCtx* context) = 0;
    virtual BOOL IsRunning() = 0;
    virtual HRESULT LockRunning(BOOL lock, BOOL lastUnlockCloses) = 0;
    virtual HRESULT SetContainedObject(BOOL contained) = 0;

protected:
    ~IRunnableObject() = default;
};

// Puts `object` into its running state: Run of its IRunnableObject, S_OK
// for an object that does not answer it (it is running once made).
// E_INVALIDARG for null.
HRESULT OleRun(IUnknown* object);
