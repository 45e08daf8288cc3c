#pragma once
// The code page of the 8-bit strings in saved data of the previous format:
// the DWORD value "SavedDataCodePage" of the product's key under
// HKEY_LOCAL_MACHINE when it names a code page the platform converts (not
// UTF-8, nor a symbolic one such as the ANSI page), else 1252 (Western
// European), the code page such data was written with on the systems that
// wrote it.
#include <cstdint>

constexpr uint32_t DefaultSavedDataCodePage = 1252;

uint32_t GetSavedDataCodePage();
