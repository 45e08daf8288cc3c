#pragma once
// What the engine and the implode library (implode.so) agree on: the two
// entry points "implode" and "explode", found by name, and the callbacks
// they pull input from and push output to. The engine loads the library at
// run time and knows it only through this header. The library keeps no
// state between calls: all of it lives in the caller's work area, so one
// call needs nothing else.
//
// Stream layout: a byte for the literal mode (0 binary; 1, coded literals,
// is not supported), a byte for the dictionary size (4, 5 or 6: 1024, 2048
// or 4096 bytes), then a bit stream read from the low bit of each byte up.
// Each token starts with a flag bit: 0 a literal (8 bits), 1 a copy (a
// length code, then a distance code and its low bits). Length 519 ends the
// stream.
#include <cstdint>

// Bytes of the work areas the entry points need.
constexpr uint32_t ImplodeWorkSize = 36312;
constexpr uint32_t ExplodeWorkSize = 12596;

// The only literal mode and the dictionary sizes the library accepts.
constexpr uint32_t ImplodeBinaryMode = 0;
constexpr uint32_t ImplodeDictionary1K = 1024;
constexpr uint32_t ImplodeDictionary2K = 2048;
constexpr uint32_t ImplodeDictionary4K = 4096;

// Results of the entry points.
enum ImplodeResult : int32_t {
    ImplodeOk = 0,
    ImplodeBadDictionary = 1,
    ImplodeBadMode = 2,
    // The compressed input is damaged or ends before its end token.
    ImplodeBadData = 3,
    // The write callback took fewer bytes than it was given.
    ImplodeWriteRefused = 4,
};

// Puts up to *size bytes into `buffer`; returns how many (0 at the end).
using ImplodeReadFunction = uint32_t (*)(char* buffer, uint32_t* size, void* parameter);
// Takes *size bytes from `buffer`; returns how many it took. Fewer than
// given stops the call with ImplodeWriteRefused.
using ImplodeWriteFunction = uint32_t (*)(char* buffer, uint32_t* size, void* parameter);

using ImplodeFunction = int32_t (*)(ImplodeReadFunction read, ImplodeWriteFunction write, char* work,
    void* parameter, uint32_t* type, uint32_t* dictionarySize);
using ExplodeFunction = int32_t (*)(ImplodeReadFunction read, ImplodeWriteFunction write, char* work,
    void* parameter);

// The names the engine looks the entry points up by.
constexpr const char* ImplodeEntryName = "implode";
constexpr const char* ExplodeEntryName = "explode";

