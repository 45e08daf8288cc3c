#pragma once
// The rules of the query choice dialog without its window: the message that
// names the query file not found, the path typed or browsed to, the
// use-cached-query flag, and when the path box and OK are enabled.
#include "platform/mfc/core/CString.h"

#include <functional>

class ChooseQueryModel {
public:
    // Whether a file exists at the path.
    using FileTest = std::function<bool(const CString& path)>;

    // The message names `missing`; the path starts empty and its box disabled.
    ChooseQueryModel(const CString& missing, bool useCachedQuery, FileTest fileExists);

    const CString& getMessage() const { return m_message; }
    const CString& getPath() const { return m_path; }
    bool getUseCachedQuery() const { return m_useCachedQuery; }
    bool isPathEnabled() const { return m_pathEnabled; }
    // A path ending in ".qry" (without regard to case) of an existing file, or the cached query.
    bool isOkEnabled() const;

    // The path typed: a path of an existing query file clears the use-cached-query flag.
    void setPath(const CString& path);
    // The box clicked: the flag toggles and the path box is enabled exactly when it is off.
    void toggleUseCachedQuery();
    // A file chosen by browsing: it becomes the path and the path box is enabled.
    void browsed(const CString& path);
    // OK: true when the path's file exists or the cached query is used;
    // else the message names the path tried, the path empties and false.
    bool confirm();

private:
    bool isQueryFile(const CString& path) const;

    CString m_message;
    CString m_path;
    bool m_useCachedQuery;
    bool m_pathEnabled = false;
    FileTest m_fileExists;
};
