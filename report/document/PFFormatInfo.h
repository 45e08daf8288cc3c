#pragma once
// A view's formatting state of a report document, identified by a kind and
// a key object. The formatting subsystem supplies the format infos that
// format pages (installed with setMaker); without one a document makes
// this one, which holds no pages and is always valid.
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>

class RDReportDocument;

class PFFormatInfo {
public:
    using Maker = std::unique_ptr<PFFormatInfo> (*)(RDReportDocument* document, int32_t kind, CSObject* key,
        uintptr_t extra);

    PFFormatInfo(RDReportDocument* document, int32_t kind, CSObject* key, uintptr_t extra)
        : m_document(document), m_kind(kind), m_key(key), m_extra(extra)
    {
    }
    virtual ~PFFormatInfo() = default;
    PFFormatInfo(const PFFormatInfo&) = delete;
    PFFormatInfo& operator=(const PFFormatInfo&) = delete;

    static std::unique_ptr<PFFormatInfo> create(RDReportDocument* document, int32_t kind, CSObject* key,
        uintptr_t extra);
    static Maker setMaker(Maker maker);

    RDReportDocument* getDocument() const { return m_document; }
    int32_t getKind() const { return m_kind; }
    CSObject* getKey() const { return m_key; }
    uintptr_t getExtra() const { return m_extra; }
    // Whether it stands for (kind, key): the same key object, or keys that
    // are equal.
    bool matches(int32_t kind, CSObject* key) const;

    [[nodiscard]] virtual uint32_t initialise() { return 0; }
    virtual bool isValid() const { return true; }
    virtual void invalidate(bool regenerate) { (void)regenerate; }
    virtual void refresh() {}

private:
    RDReportDocument* m_document;
    int32_t m_kind;
    CSObject* m_key;
    uintptr_t m_extra;
};
