#pragma once
// The exchange with an external report object model: a component outside
// this system whose objects mirror report objects, their formats, texts and
// pictures. The system only creates and calls them, through this contract;
// nothing implements it yet, and where no model is installed the exchange
// is left out (no other behaviour depends on its results).
//
// Every external object is made by class id and asked for the interface id
// its caller names. Its properties are numbered from 1 in declaration order
// (in the component itself the get and put of property n are the
// (2n - 1)-th and (2n)-th operations after IDispatch's). Texts pass as
// automation strings, flags as automation booleans (true -1, false 0; read
// back as true only for 0xFFFF), numbers as each caller states.
#include "platform/base/Guid.h"
#include "platform/base/HResult.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class ExternalModelObject;

// One property value.
struct ExternalModelValue {
    enum class Kind : uint8_t { Empty, Number, Boolean, Text, Object, Real };
    Kind kind = Kind::Empty;
    int32_t number = 0;
    // Automation boolean: -1 true, 0 false.
    int16_t boolean = 0;
    CString text;
    // Counted: a value a get fills with an object holds a reference to it,
    // which the caller releases; a value handed to a put lends its object.
    ExternalModelObject* object = nullptr;
    double real = 0;
};

// The bytes a stream object of the model carries (a picture's data).
class ExternalModelStream {
public:
    // Appends `count` bytes; the first failure as it comes.
    virtual HRESULT write(const uint8_t* bytes, uint32_t count) = 0;
    // Makes what was written the stream's content.
    virtual HRESULT commit() = 0;
    virtual HRESULT getSize(uint64_t& size) = 0;
    // Reads up to `count` bytes from the start; `read` says how many came.
    virtual HRESULT read(uint8_t* bytes, uint32_t count, uint32_t& read) = 0;

protected:
    ~ExternalModelStream() = default;
};

class ExternalModelObject {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    // Property `number` (from 1). A property the object does not have, or
    // a value it refuses, answers a failure HRESULT.
    virtual HRESULT getProperty(uint32_t number, ExternalModelValue& value) = 0;
    virtual HRESULT putProperty(uint32_t number, const ExternalModelValue& value) = 0;
    // The object's interface `iid`, with a reference for the caller; an
    // object answers only the interface it was made with unless it says
    // otherwise (E_NOINTERFACE and none).
    virtual HRESULT queryInterface(const IID& iid, ExternalModelObject*& object)
    {
        (void)iid;
        object = nullptr;
        return E_NOINTERFACE;
    }
    // A stream object's bytes, living as long as the object; none for the
    // objects that are not streams.
    virtual ExternalModelStream* getStream() { return nullptr; }

protected:
    ~ExternalModelObject() = default;
};

class ExternalObjectModel {
public:
    virtual ~ExternalObjectModel() = default;
    // A new object of `classId` answering `interfaceId`, with one reference
    // for the caller (all server contexts allowed); a failure is returned
    // unchanged.
    virtual HRESULT createObject(const CLSID& classId, const IID& interfaceId, ExternalModelObject*& object) = 0;
    // The model's serialiser: `object` as XML text; E_UNEXPECTED when the
    // serialiser cannot be made.
    virtual HRESULT toXml(ExternalModelObject& object, CString& xml) = 0;
};

// The interface a report object's external object is asked for when it is
// turned into XML text.
constexpr IID IID_ExternalReportObjectXml
    = {0xC1724D9B, 0x2875, 0x424F, {0x9A, 0xC3, 0xDC, 0x39, 0xC9, 0x61, 0xC1, 0x8C}};

// Values for a put (an object value lends its object).
ExternalModelValue ModelNumber(int32_t number);
ExternalModelValue ModelFlag(uint16_t flag);
ExternalModelValue ModelText(const CString& text);
ExternalModelValue ModelReal(double real);
ExternalModelValue ModelObject(ExternalModelObject* object);

// A reference the holder releases when it goes.
class HeldModelObject {
public:
    explicit HeldModelObject(ExternalModelObject* object = nullptr) : m_object(object) {}
    ~HeldModelObject()
    {
        if (m_object)
            m_object->release();
    }
    HeldModelObject(const HeldModelObject&) = delete;
    HeldModelObject& operator=(const HeldModelObject&) = delete;
    ExternalModelObject* get() const { return m_object; }
    // Where a call that hands out a reference puts it; the one held before
    // is released.
    ExternalModelObject*& receive()
    {
        if (m_object)
            m_object->release();
        m_object = nullptr;
        return m_object;
    }

private:
    ExternalModelObject* m_object;
};

// The model in force; none until a host installs one.
ExternalObjectModel* GetExternalObjectModel();
// Installs `model` (not owned; none: no model) and returns the previous one.
ExternalObjectModel* SetExternalObjectModel(ExternalObjectModel* model);

// Flags in the automation form and back (true only for 0xFFFF).
inline int16_t ToAutomationBoolean(uint16_t flag)
{
    return flag ? int16_t(-1) : int16_t(0);
}
inline uint16_t FromAutomationBoolean(int16_t value)
{
    return static_cast<uint16_t>(value) == 0xFFFF ? 1 : 0;
}

// The status a caller that speaks status codes makes of an exchange's
// HRESULT: 0 for success, else 14596 with the HRESULT named in the text.
[[nodiscard]] uint32_t StatusFromExternalModelResult(HRESULT result);
