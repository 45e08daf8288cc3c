/*
 * Overwrites the tail of a string in place with characters drawn from 62 letters and digits.
 */
#include "platform/base/RandomNames.h"

#include <algorithm>
#include <random>

void FillRandomNamePart(std::string& name, size_t count)
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive: 63 - 2 = 61 is the index of '9', leaving out the terminator.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    for (size_t at = name.size() - std::min(count, name.size()); at < name.size(); ++at)
        name[at] = alphabet[pick(generator)];
}
