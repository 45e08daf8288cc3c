#pragma once
// The framework's object root and run-time class records.
#include "platform/base/WinTypes.h"

class CArchive;
class CObject;

constexpr UINT VERSIONABLE_SCHEMA = 0x80000000;

// A class's run-time record: name, instance size, schema (0xFFFF for classes
// that are dynamic only), creation function and base record.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int32_t m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class; null when it has no creation function or
    // memory runs out.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The creatable class registered under `name`, or null.
    static const CRuntimeClass* FromName(const char* name);

    // The legacy form of a class reference: schema word, name length word,
    // the name's bytes. Store refuses a name of 64 bytes or more (badClass).
    // Load returns null for such a name, a name cut short or holding a zero
    // byte, or a class that is not registered; the stored schema goes to
    // *schema.
    void Store(CArchive& archive) const;
    static const CRuntimeClass* Load(CArchive& archive, UINT* schema);
};

// Registers a creatable class at static initialisation.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* runtimeClass);
};

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    // Legacy-archive load or store; the root transfers nothing.
    virtual void Serialize(CArchive& archive);

    bool IsKindOf(const CRuntimeClass* runtimeClass) const;
    bool IsSerializable() const;

protected:
    CObject() = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name) \
public: \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define LUMORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create) \
    const CRuntimeClass class_name::class##class_name = { \
        #class_name, static_cast<int32_t>(sizeof(class_name)), schema, create, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    LUMORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    LUMORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject) \
    static const AFX_CLASSINIT classInit##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema) \
    CObject* class_name::CreateObject() { return new class_name; } \
    LUMORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject) \
    static const AFX_CLASSINIT classInit##class_name(RUNTIME_CLASS(class_name));
