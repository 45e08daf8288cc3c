#pragma once
// The event interfaces of the report document's connection points that the
// type library does not describe: the viewer component's report-source and
// export events and the designer host's command-update sink. The report
// events (IReportEvent) come from the type library and reach their sinks
// through IDispatch.
#include "platform/com/Variant.h"

constexpr IID IID_ICommandUpdateEvent = {0x5A1C0E01, 0x7F3B, 0x4C2D, {0x9A, 0x61, 0x2E, 0x8B, 0x4D, 0x07, 0xC9, 0x3F}};
constexpr IID IID_ILumoraReportSourceEvents = {0xD83FEFF6, 0x511F, 0x42A0, {0x92, 0xA5, 0x58, 0x42, 0xCB, 0x8A, 0x03, 0x2F}};
constexpr IID IID_ILumoraReportExportEvents = {0x7EA20587, 0x4BD8, 0x4491, {0xA3, 0x03, 0x97, 0x7B, 0x1D, 0x11, 0x8B, 0x67}};

// The designer host's command-update sink. The document calls the first
// and the third method; the second belongs to the host alone and is
// declared only so that the third keeps its place.
struct ICommandUpdateEvent : IUnknown {
    // A change of the document: the change kind and the change record's
    // IUnknown (null when there is none). A non-zero answer stops the
    // notification of the sinks after this one.
    virtual HRESULT OnChange(int32_t kind, IUnknown* record) = 0;
    virtual HRESULT OnHostRequest() = 0;
    // A command update the designer automation raises (its report expert);
    // a non-zero answer stops the walk as above.
    virtual HRESULT OnCommandUpdate(int32_t kind, IUnknown* record) = 0;

protected:
    ~ICommandUpdateEvent() = default;
};

// A report viewer's sink of the report-source requests it makes: told when
// a request starts and ends, and handed the request's data or status.
struct ILumoraReportSourceEvents : IUnknown {
    virtual HRESULT SourceBegin(int32_t value) = 0;
    virtual HRESULT SourceEnd(int32_t first, int32_t second) = 0;
    virtual HRESULT SourceData(VARIANT first, VARIANT second, VARIANT third) = 0;

protected:
    ~ILumoraReportSourceEvents() = default;
};

// A report viewer's sink of the exports it asked for.
struct ILumoraReportExportEvents : IUnknown {
    virtual HRESULT ExportCancelled() = 0;
    virtual HRESULT ExportFailed() = 0;
    virtual HRESULT ExportCompleted(int32_t first, int32_t second) = 0;

protected:
    ~ILumoraReportExportEvents() = default;
};
