#pragma once
// Runs a function on a thread of exactly the stack given, in memory of its
// own with an inaccessible page below it, and waits for it. A stack size
// asked of the thread library is only a least: it hands out a cached stack
// of up to four times that, so a thread of "one megabyte" could hold what
// one megabyte does not.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <functional>

inline void RunOnStackOf(size_t stackBytes, const std::function<void()>& work)
{
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t bytes = (stackBytes + page - 1) / page * page;
    void* mapped = mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    // An overflow ends at the lowest page instead of in memory beyond.
    ASSERT_EQ(mprotect(mapped, page, PROT_NONE), 0);
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstack(&attributes, static_cast<char*>(mapped) + page, bytes), 0);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    const int created = pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work));
    EXPECT_EQ(created, 0);
    if (created == 0) {
        EXPECT_EQ(pthread_join(thread, nullptr), 0);
    }
    pthread_attr_destroy(&attributes);
    munmap(mapped, bytes + page);
}
