// Appending object pointers to the in-house object array against
// std::vector::push_back, from ten to a million elements, side by side
// (SideBySide.h). Both sides time the same things: making the container,
// the appends and destroying it. Small arrays are built and destroyed many
// times in one run, so that every run appends about a million pointers;
// the table gives the time per append. `object_array_bench [ROUNDS [ELEMENTS]]`:
// 30 rounds by default, and every element count unless one is given.
#include "foundation/containers/CSObArray.h"

#include "SideBySide.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class BenchObject : public CSObject {};

constexpr int32_t appendsPerRun = 1000000;

// What one side built, read back before each container went: the sizes
// added up and the addresses of each one's first, middle and last elements
// added up, so that an element missing or in the wrong slot shows.
struct Built {
    int64_t size = 0;
    uintptr_t elements = 0;

    void add(int64_t builtSize, const void* first, const void* middle, const void* last)
    {
        size += builtSize;
        elements += reinterpret_cast<uintptr_t>(first) + reinterpret_cast<uintptr_t>(middle) +
            reinterpret_cast<uintptr_t>(last);
    }

    bool operator==(const Built&) const = default;
};

// Keeps the compiler from dropping a container whose contents nothing reads.
void keep(const void* data)
{
    asm volatile("" : : "g"(data) : "memory");
}

// Each side's build is kept out of line, so that callgrind counts the two
// apart.
[[gnu::noinline]] void buildArray(CSObject* const* objects, int32_t count, Built& built)
{
    CSObArray array;
    for (int32_t i = 0; i < count; ++i) {
        if (!array.add(objects[i])) {
            std::fprintf(stderr, "CSObArray::add: memory full after %d elements\n", i);
            std::exit(1);
        }
    }
    keep(&array.elementAt(0));
    built.add(array.getSize(), array.getAt(0), array.getAt(count / 2), array.getAt(count - 1));
}

[[gnu::noinline]] void buildVector(CSObject* const* objects, int32_t count, Built& built)
{
    std::vector<CSObject*> vector;
    for (int32_t i = 0; i < count; ++i)
        vector.push_back(objects[i]);
    keep(vector.data());
    built.add(static_cast<int64_t>(vector.size()), vector[0], vector[static_cast<size_t>(count / 2)], vector.back());
}

// One side of a case: `builds` containers of `count` elements each, every
// one starting at another place in the pointers, so that no two builds are
// alike and none can be skipped.
template <void (*build)(CSObject* const*, int32_t, Built&)>
auto side(const std::vector<CSObject*>& pointers, int32_t count)
{
    return [&pointers, count](sidebyside::Stopwatch&) {
        Built built;
        for (int32_t start = 0; start + count <= appendsPerRun; start += count)
            build(pointers.data() + start, count, built);
        return built;
    };
}

} // namespace

int main(int argc, char** argv)
{
    // The rounds (fewer for a run under callgrind) and one element count
    // alone may be given.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int32_t only = argc > 2 ? std::atoi(argv[2]) : 0;
    // Both sides take their blocks from the one C heap. Its thresholds are
    // fixed, so that one side's frees do not decide whether the other's next
    // block is mapped afresh (glibc raises its threshold for mapping a block
    // to the largest mapped block freed), and freed memory is kept for the
    // next round, so that the page faults of fresh memory, the same for
    // blocks of the same size, do not drown what the containers do.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // Distinct pointers, so that an element put in the wrong slot shows.
    std::vector<BenchObject> objects(static_cast<size_t>(appendsPerRun));
    std::vector<CSObject*> pointers;
    for (BenchObject& object : objects)
        pointers.push_back(&object);

    sidebyside::Comparison comparison("Appending pointers", "CSObArray::add", "vector push_back");
    for (int32_t count = 10; count <= appendsPerRun; count *= 10)
        if (only == 0 || count == only)
            comparison.run({std::to_string(count) + " elements", rounds, static_cast<double>(appendsPerRun)},
                side<buildArray>(pointers, count), side<buildVector>(pointers, count));
    comparison.print();
}
