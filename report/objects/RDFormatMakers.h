#pragma once
// The makers that the formats subsystem installs for a format interface the
// report structure declares (the report never includes that subsystem): a
// new default format, one read from its record, one read from its legacy
// form. Until they are installed every operation that needs a format
// answers 14596 "Not supported." and changes nothing.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;

template <typename Format> struct RDFormatMakers {
    // A new default format; none when memory is short.
    Format* (*make)();
    // A new format read from its record, which comes next; the reader's
    // status on failure (and no format).
    uint32_t (*read)(CSRecordArchive& archive, Format*& format);
    // A new format read from its legacy form.
    uint32_t (*loadLegacy)(CSArchive& archive, Format*& format);
};

template <typename Format> class RDInstalledFormatMakers {
public:
    using Makers = RDFormatMakers<Format>;

    const Makers* get() const { return m_makers.get(); }
    const Makers* exchange(const Makers* makers) { return m_makers.exchange(makers); }

    [[nodiscard]] uint32_t make(Format*& format) const
    {
        format = nullptr;
        const Makers* makers = get();
        if (!makers)
            return ReportError(Status::NotSupported);
        format = makers->make();
        return format ? 0 : ReportError(Status::MemoryFull);
    }
    [[nodiscard]] uint32_t read(CSRecordArchive& archive, Format*& format) const
    {
        format = nullptr;
        const Makers* makers = get();
        return makers ? makers->read(archive, format) : ReportError(Status::NotSupported);
    }
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, Format*& format) const
    {
        format = nullptr;
        const Makers* makers = get();
        return makers ? makers->loadLegacy(archive, format) : ReportError(Status::NotSupported);
    }

private:
    InstalledMaker<const Makers*> m_makers;
};
