#pragma once
// Print jobs on printer contexts: pages are drawn into a PDF document that
// the spooler receives when the job ends.
#include "platform/gdi/GdiTypes.h"

// Starts a job; returns its number (above 0), or a value of 0 or below on
// failure. info->lpszOutput names a file the document is written to instead
// of the printer.
int32_t StartDocW(HDC dc, const DOCINFOW* info);
int32_t StartPage(HDC dc);
int32_t EndPage(HDC dc);
// Hands the document to the spooler; below 0 when it could not be delivered.
int32_t EndDoc(HDC dc);
// Ends the job and throws its pages away.
int32_t AbortDoc(HDC dc);
constexpr int SP_ERROR = -1;

// Escapes: QUERYESCSUPPORT asks whether another escape (its number in the
// first 32-bit input) is known; GETSETPAPERORIENT with a 20-byte input
// whose first 32-bit value is 1 (portrait) or 2 (landscape) turns the page
// and returns the previous orientation (0 in the input leaves it and only
// answers); GETPHYSPAGESIZE and GETPRINTINGOFFSET fill a POINT.
constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int QUERYESCSUPPORT = 8;
constexpr int GETPHYSPAGESIZE = 12;
constexpr int GETPRINTINGOFFSET = 13;
constexpr int GETSETPAPERORIENT = 30;
int32_t Escape(HDC dc, int32_t escape, int32_t inputSize, LPCSTR input, void* output);
int32_t ExtEscape(HDC dc, int32_t escape, int32_t inputSize, LPCSTR input, int32_t outputSize, LPSTR output);
