#pragma once
// The exception of the COM support: what a wrapped COM call throws when it
// fails, carrying the failing result. The thread's COM error object is left
// where the failing call put it, for whoever catches the exception to read.
#include "platform/base/HResult.h"

class ComException {
public:
    explicit ComException(HRESULT error) noexcept : m_error(error) {}

    HRESULT error() const noexcept { return m_error; }

private:
    HRESULT m_error;
};

// Throws ComException for a failing result; a success passes through.
inline HRESULT ThrowIfFailed(HRESULT result)
{
    if (FAILED(result))
        throw ComException(result);
    return result;
}
