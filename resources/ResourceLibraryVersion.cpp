// The version entry point of a language resource library; the engine loads
// a library only when it answers the version the engine requires.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) uint32_t GetResDllVersion()
{
    return LUMORA_RES_DLL_VERSION;
}
