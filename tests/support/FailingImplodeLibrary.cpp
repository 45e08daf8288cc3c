// A stand-in implode library for the tests of the callers' clean-up: its
// implode writes the start of a stream and then fails, as a real one does
// when it runs out of room part-way; its explode always fails.
#include "foundation/codecs/ImplodeInterface.h"

extern "C" {

int32_t implode(ImplodeReadFunction read, ImplodeWriteFunction write, char*, void* parameter, uint32_t*, uint32_t*)
{
    char input[64];
    uint32_t size = sizeof input;
    static_cast<void>(read(input, &size, parameter));
    char start[] = {0, 6, 0x55, 0x55};
    uint32_t written = sizeof start;
    static_cast<void>(write(start, &written, parameter));
    return ImplodeWriteRefused;
}

int32_t explode(ImplodeReadFunction, ImplodeWriteFunction, char*, void*)
{
    return ImplodeBadData;
}
}
