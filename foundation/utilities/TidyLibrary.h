#pragma once
// The functions of HTML Tidy that the HTML import calls, from libtidy
// opened on the first HTML text instead of at every start.
#include <tidy/tidy.h>

struct TidyLibrary {
    decltype(&::tidyCreate) tidyCreate;
    decltype(&::tidyGetRoot) tidyGetRoot;
    decltype(&::tidyInitSource) tidyInitSource;
    decltype(&::tidyOptSetBool) tidyOptSetBool;
    decltype(&::tidyOptSetInt) tidyOptSetInt;
    decltype(&::tidyParseSource) tidyParseSource;
    decltype(&::tidyRelease) tidyRelease;
    decltype(&::tidySetInCharEncoding) tidySetInCharEncoding;
    decltype(&::tidySetReportFilter) tidySetReportFilter;
};

// The functions, resolved on the first call; null when libtidy.so.5deb1 or
// one of them is missing.
const TidyLibrary* LoadTidyLibrary();
