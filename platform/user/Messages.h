#pragma once
// The calling thread's message queue. Dispatching a message for a window
// of the process's window table calls that window's procedure; any other
// message goes to the thread's dispatch handler when one is set. Posted
// messages wait in the queue in the order they came, while a sent message
// (SendMessageW) runs at once; timers' messages come only when nothing
// posted is waiting.
#include "platform/base/WinTypes.h"

#include <functional>

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KICKIDLE = 0x036A;
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
// With either, PeekMessageW looks only at the kinds named: posted messages
// and timers, or paints; input is not asked for.
constexpr UINT PM_QS_POSTMESSAGE = 0x00980000;
constexpr UINT PM_QS_PAINT = 0x00200000;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window on the queue of the thread that made
// it (null: the calling thread's, as a thread message). FALSE with
// ERROR_INVALID_WINDOW_HANDLE for a handle that is no window.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Takes the next message, waiting for one; FALSE for WM_QUIT. A `window`
// filter takes only the messages of that window and its children.
BOOL GetMessageW(MSG* msg, HWND window, UINT first, UINT last);
BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

// The layer's: wakes a thread waiting in GetMessageW to look again, as a
// window of it now has something to paint.
void WakeThreadQueue(DWORD threadId);

// The handler DispatchMessageW calls on this thread; returns the previous one.
using MessageDispatchHandler = std::function<LRESULT(const MSG&)>;
MessageDispatchHandler SetThreadDispatchHandler(MessageDispatchHandler handler);
