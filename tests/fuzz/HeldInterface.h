#pragma once
// A COM reference that a fuzz target lets go of when it leaves the scope,
// whichever way the input made it leave.

namespace fuzzsupport {

template <typename Interface>
struct Held {
    Interface* pointer = nullptr;

    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (pointer)
            pointer->Release();
    }
};

} // namespace fuzzsupport
