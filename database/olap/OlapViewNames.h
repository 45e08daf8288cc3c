#pragma once
// Names of root OLAP views: "lmwViewpoint" and a number drawn from a
// counter. The process keeps one counter for all documents; it is not locked,
// since every OLAP call runs on the library's apartment thread.
#include "platform/base/HResult.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>

class OlapViewNameCounter {
public:
    explicit OlapViewNameCounter(uint32_t next = 0) : m_next(next) {}
    // The process's counter.
    static OlapViewNameCounter& process();

    // The next number, or false when the counter has run through every
    // number; it then starts again from 0.
    bool draw(uint32_t& number);
    uint32_t peek() const { return m_next; }

private:
    uint32_t m_next = 0;
};

// Gives a view the next free name through `setName`: while the component
// answers E_INVALIDARG (the name is taken by another view) the next number is
// tried; numbers are never reused. Any other answer, a failure too, ends
// the naming with 0; 31776 when the counter runs out. `name` is the last
// name tried.
[[nodiscard]] uint32_t NameOlapRootView(const std::function<HRESULT(const CString&)>& setName, CString& name,
    OlapViewNameCounter& counter = OlapViewNameCounter::process());
