#pragma once
// The engine's counted reference is the platform's.
#include "platform/com/ComPtr.h"

template <class Interface> using QERef = ComPtr<Interface>;
