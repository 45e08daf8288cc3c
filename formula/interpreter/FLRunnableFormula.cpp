#include "formula/interpreter/FLRunnableFormula.h"

#include <atomic>

uint64_t NextCodeSerial()
{
    // Evaluators on several threads may make programs at once.
    static std::atomic<uint64_t> next{0};
    return ++next;
}
