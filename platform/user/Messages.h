#pragma once
// The calling thread's message queue. Dispatching a message for a window
// of the process's window table calls that window's procedure; any other
// message goes to the thread's dispatch handler when one is set.
#include "platform/base/WinTypes.h"

#include <functional>

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KICKIDLE = 0x036A;
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Takes the next message, waiting for one; FALSE for WM_QUIT.
BOOL GetMessageW(MSG* msg, HWND window, UINT first, UINT last);
BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

// The handler DispatchMessageW calls on this thread; returns the previous one.
using MessageDispatchHandler = std::function<LRESULT(const MSG&)>;
MessageDispatchHandler SetThreadDispatchHandler(MessageDispatchHandler handler);
