/*
 * Tracks the active top-level window and the application's own activation in one mutex-guarded
 * state, and sends the messages that announce changes to either. The state changes under the lock,
 * but messages go out with it released, since their handlers may call back in here. Stored handles
 * can outlive their windows, so they are checked with IsWindow when read.
 */
#include "platform/user/Activation.h"

#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <mutex>

namespace {

struct ActivationState {
    std::mutex lock;
    HWND active = nullptr;
    bool applicationActive = true;
    // The focus taken when the application lost the activation.
    HWND keptFocus = nullptr;
};

ActivationState& activation()
{
    static ActivationState state;
    return state;
}

HWND liveOrNull(HWND window)
{
    return window && IsWindow(window) ? window : nullptr;
}

void tellActivation(HWND window, WORD state, HWND other)
{
    // Checked again at the moment of sending: the handler of an earlier message may have destroyed
    // the window.
    if (liveOrNull(window))
        SendMessageW(window, WM_ACTIVATE, state, reinterpret_cast<LPARAM>(other));
}

void tellApplication(bool active)
{
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        SendMessageW(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

} // namespace

HWND GetActiveWindow()
{
    ActivationState& state = activation();
    std::lock_guard guard(state.lock);
    return state.applicationActive ? liveOrNull(state.active) : nullptr;
}

HWND SetActiveWindow(HWND window)
{
    // A child window stands for its top-level window.
    HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
    ActivationState& state = activation();
    HWND previous = nullptr;
    {
        std::lock_guard guard(state.lock);
        previous = liveOrNull(state.active);
        if (!state.applicationActive) {
            // Kept for when the application comes back.
            state.active = top;
            return previous;
        }
        // Already active, or none before and none wanted: no messages.
        if (previous == top)
            return previous;
        // Set before the messages, so a handler asking GetActiveWindow already sees the new
        // window.
        state.active = top;
    }
    tellActivation(previous, WA_INACTIVE, top);
    tellActivation(top, WA_ACTIVE, previous);
    return previous;
}

bool IsApplicationActive()
{
    ActivationState& state = activation();
    std::lock_guard guard(state.lock);
    return state.applicationActive;
}

void SetApplicationActive(bool active)
{
    ActivationState& state = activation();
    HWND window = nullptr;
    HWND focus = nullptr;
    {
        std::lock_guard guard(state.lock);
        if (state.applicationActive == active)
            return;
        window = liveOrNull(state.active);
        if (!active) {
            state.applicationActive = false;
        } else {
            focus = liveOrNull(state.keptFocus);
            state.keptFocus = nullptr;
        }
    }
    if (!active) {
        tellActivation(window, WA_INACTIVE, nullptr);
        tellApplication(false);
        // Read before SetFocus clears it. The lock is taken only afterwards, because SetFocus
        // sends messages whose handlers may need it.
        HWND taken = GetFocus();
        SetFocus(nullptr);
        std::lock_guard guard(activation().lock);
        state.keptFocus = taken;
        return;
    }
    tellApplication(true);
    {
        // Set only after WM_ACTIVATEAPP, so until then GetActiveWindow answers null and
        // SetActiveWindow just records its window without sending WM_ACTIVATE.
        std::lock_guard guard(state.lock);
        state.applicationActive = true;
    }
    tellActivation(window, WA_ACTIVE, nullptr);
    // Unless the program put the focus somewhere while it was away.
    if (focus && !GetFocus())
        SetFocus(focus);
}

void ActivateAfterHiding(HWND window)
{
    // While the application is inactive GetActiveWindow answers null, so hiding a window then
    // leaves the stored one as it is.
    if (!window || GetActiveWindow() != window)
        return;
    for (HWND other = GetTopWindow(nullptr); other; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other != window && IsWindowVisible(other)) {
            SetActiveWindow(other);
            return;
        }
    }
    SetActiveWindow(nullptr);
}
