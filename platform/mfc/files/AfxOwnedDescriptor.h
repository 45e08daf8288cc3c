#pragma once
// A file descriptor closed when it goes out of scope. A save keeps the one
// its file beside the target was made with until that file has taken the
// target's name: the file is written through it and never reopened by a
// name someone else may have redirected.
#include <unistd.h>

struct AfxOwnedDescriptor {
    int value = -1;
    AfxOwnedDescriptor() = default;
    AfxOwnedDescriptor(const AfxOwnedDescriptor&) = delete;
    AfxOwnedDescriptor& operator=(const AfxOwnedDescriptor&) = delete;
    ~AfxOwnedDescriptor()
    {
        if (value >= 0)
            ::close(value);
    }
};
