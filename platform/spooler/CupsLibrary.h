#pragma once
// The functions of CUPS that the spooler calls, from libcups opened on the
// first use of a CUPS printer. Linked, libcups would bring about thirty
// libraries (Kerberos, GnuTLS, Avahi, D-Bus ...) into every process, one
// that never prints included.
#include <cups/cups.h>

struct CupsLibrary {
    decltype(&::cupsAddOption) cupsAddOption;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
    decltype(&::cupsEncryption) cupsEncryption;
    decltype(&::cupsFindDestDefault) cupsFindDestDefault;
    decltype(&::cupsFindDestSupported) cupsFindDestSupported;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
    decltype(&::cupsFreeDests) cupsFreeDests;
    decltype(&::cupsFreeOptions) cupsFreeOptions;
    decltype(&::cupsGetDestMediaByIndex) cupsGetDestMediaByIndex;
    decltype(&::cupsGetDestMediaCount) cupsGetDestMediaCount;
    decltype(&::cupsGetDestMediaDefault) cupsGetDestMediaDefault;
    decltype(&::cupsGetDests2) cupsGetDests2;
    decltype(&::cupsGetOption) cupsGetOption;
    decltype(&::cupsLastError) cupsLastError;
    decltype(&::cupsLocalizeDestValue) cupsLocalizeDestValue;
    decltype(&::cupsPrintFile2) cupsPrintFile2;
    decltype(&::cupsServer) cupsServer;
    decltype(&::cupsSetServer) cupsSetServer;
    decltype(&::httpClose) httpClose;
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::ippContainsString) ippContainsString;
    decltype(&::ippGetCount) ippGetCount;
    decltype(&::ippGetRange) ippGetRange;
    decltype(&::ippGetResolution) ippGetResolution;
    decltype(&::ippGetString) ippGetString;
    decltype(&::ippGetValueTag) ippGetValueTag;
    decltype(&::ippPort) ippPort;
};

// The functions, resolved on the first call; null when libcups.so.2 or one
// of them is missing, as on a system without CUPS.
const CupsLibrary* LoadCupsLibrary();
