#pragma once
// The functions of HTML Tidy that the HTML import calls, from libtidy
// opened on the first HTML text instead of at every start.
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

struct TidyLibrary {
    decltype(&::tidyAttrFirst) tidyAttrFirst;
    decltype(&::tidyAttrName) tidyAttrName;
    decltype(&::tidyAttrNext) tidyAttrNext;
    decltype(&::tidyAttrValue) tidyAttrValue;
    decltype(&::tidyBufFree) tidyBufFree;
    decltype(&::tidyBufInit) tidyBufInit;
    decltype(&::tidyCreate) tidyCreate;
    decltype(&::tidyGetChild) tidyGetChild;
    decltype(&::tidyGetNext) tidyGetNext;
    decltype(&::tidyGetRoot) tidyGetRoot;
    decltype(&::tidyInitSource) tidyInitSource;
    decltype(&::tidyNodeGetName) tidyNodeGetName;
    decltype(&::tidyNodeGetType) tidyNodeGetType;
    decltype(&::tidyNodeGetValue) tidyNodeGetValue;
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
