// A target that fails on purpose, for the tests of the replay driver
// itself: it aborts on an input that begins with "crash" and accepts every
// other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char crash[] = "crash";
    if (size >= sizeof crash - 1 && std::memcmp(data, crash, sizeof crash - 1) == 0)
        std::abort();
    return 0;
}
