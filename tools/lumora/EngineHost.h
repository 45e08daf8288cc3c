#pragma once
// The engine's module object for the commands that run the engine in this
// process: its thread state carries the current error and its string table
// the message texts. One lives for the length of such a command.
#include "foundation/module/PEApp.h"
#include "platform/mfc/AfxState.h"
#include "resources/ModuleResources.h"

class EngineHost {
public:
    EngineHost()
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        m_module.m_hInstance = AfxGetInstanceHandle();
        m_module.attachThread(nullptr);
    }
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

private:
    PEApp m_module;
};
