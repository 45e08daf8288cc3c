#pragma once
// The state a kind of control keeps for each of its windows, made on first
// use and dropped at WM_NCDESTROY.
#include "platform/base/WinTypes.h"

#include <map>

template <typename State>
class ControlStates {
public:
    State& of(HWND window) { return m_states[window]; }
    void drop(HWND window) { m_states.erase(window); }

private:
    std::map<HWND, State> m_states;
};
