#pragma once
// The format before and after a change, kept inside a command as stored
// images: each the format's run-time class followed by its option values
// and condition formulas in the legacy archive form. Every creation reads
// an image from its beginning, so a command can perform, undo and redo any
// number of times and apply an equal, complete format each time. A
// recreated format carries the set mask of a new format of its class.
//
// Embedded in the commands that change formats; filled once, then only
// read.
#include "foundation/files/CSMemFile.h"

#include <cstdint>
#include <memory>

class RDFieldManager;
class RDFormatOptionsBase;
class RDReportDocument;

class VFormatOptionsCmdHelper {
public:
    // Both images empty; the field manager of the document's definition.
    explicit VFormatOptionsCmdHelper(RDReportDocument* document);
    virtual ~VFormatOptionsCmdHelper();
    VFormatOptionsCmdHelper(const VFormatOptionsCmdHelper&) = delete;
    VFormatOptionsCmdHelper& operator=(const VFormatOptionsCmdHelper&) = delete;

    // Stores `after`, then `before`, in place of what the images held; the
    // caller may drop both formats afterwards. The first failing write's
    // status.
    [[nodiscard]] virtual uint32_t captureFormats(RDFormatOptionsBase& before, RDFormatOptionsBase& after);
    // A new format of the stored class loaded from its image (its condition
    // formulas found again, or made, through the field manager); none when
    // the image holds no class, the object cannot be made or loading fails.
    virtual std::unique_ptr<RDFormatOptionsBase> createBeforeFormat();
    virtual std::unique_ptr<RDFormatOptionsBase> createAfterFormat();

private:
    std::unique_ptr<RDFormatOptionsBase> createFormat(CSMemFile& image);

    CSMemFile m_beforeImage{1024};
    CSMemFile m_afterImage{1024};
    RDFieldManager* m_fieldManager;
};
