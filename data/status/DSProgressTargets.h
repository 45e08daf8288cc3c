#pragma once
// What the status-bar, print and export sinks write to: the designer's
// status bar and the two progress dialogs show texts the sinks make. The
// windows implement these; a sink never owns its target.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DSStatusBarTarget {
public:
    virtual void setPaneText(int32_t pane, const CString& text) = 0;

protected:
    ~DSStatusBarTarget() = default;
};

class DSPrintProgressTarget {
public:
    // The page line: the page being generated, formatted or printed.
    virtual void setStatusText(const CString& text) = 0;
    // The copy line: the copy being printed.
    virtual void setStatusText2(const CString& text) = 0;

protected:
    ~DSPrintProgressTarget() = default;
};

class DSExportProgressTarget {
public:
    // The dialog's fields labelled "Current", "Total" and the percentage.
    enum Field { Current, Total, Percent };
    virtual void setFieldText(Field field, const CString& text) = 0;

protected:
    ~DSExportProgressTarget() = default;
};
