#pragma once
// Unique, case-insensitive names of model objects. A named object holds a
// CSObjectName part; the names live in a registry (CSObjectNameManager, the
// second base of documents) that maps the lower-case form of each name to
// the object holding it. A new object without a name is named on first
// request by its class's base word followed by a number.
#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/containers/CSMapWordToPtr.h"
#include "foundation/strings/CSString.h"

class CSObjectName;

class CSObjectNameManager {
public:
    CSObjectNameManager();
    CSObjectNameManager(const CSObjectNameManager&) = delete;
    CSObjectNameManager& operator=(const CSObjectNameManager&) = delete;

    // The object registered under the name, compared without case; null
    // when there is none.
    CSObjectName* findObject(const CString& name) const;
    // The next number of generated names of `kind` (1 for a kind not met
    // yet); the kind's counter then moves on by one.
    uint32_t nextNumber(uint16_t kind);

private:
    friend class CSObjectName;

    // These take the lower-case form of a name.
    CSObjectName* findLower(const CString& lowerName) const;
    bool enterLower(const CString& lowerName, CSObjectName* object);
    bool removeLower(const CString& lowerName);

    CSMapStringToPtr m_names;
    CSMapWordToPtr m_counters;
};

using NameRegistry = CSObjectNameManager;

class CSObjectName {
public:
    CSObjectName() = default;
    // Unregisters the name.
    virtual ~CSObjectName();
    CSObjectName(const CSObjectName&) = delete;
    CSObjectName& operator=(const CSObjectName&) = delete;

    // The owner's registry; asked for when the name first needs one, until
    // one is given. Default: none.
    virtual CSObjectNameManager* getNameRegistry();
    // The word that generated names start with; empty (the default) means
    // the object is never named automatically.
    virtual void getBaseName(CSString& baseName) const;
    // 0 (the default): generated numbers are searched from 1 each time;
    // another kind draws them from the registry's counter of that kind, so
    // they keep rising across objects of the kind.
    virtual uint16_t getNameKind() const;

    // The name; an empty one is generated first (it stays empty without a
    // base name or a registry).
    const CSString& getName();
    // The stored name equals `name` ignoring case (by the locale); nothing
    // is generated.
    bool hasName(const CString& name) const;
    // No other object of the registry holds the name (ignoring case); true
    // without a registry.
    bool isNameUnique(const CString& name);
    // A valid identifier (IsValidIdentifier) and unique.
    bool isValidName(const CString& name);
    // True at once, keeping the stored spelling, when the name equals the
    // current one ignoring case. Otherwise the name must be valid; the old
    // name leaves the registry and the new one is set and entered. False,
    // with name and registration as they were, when it is not valid or
    // memory cannot be had.
    bool setName(const CString& name);
    // Enters the current name in `registry`, or in the owner's registry when
    // none is given and none is known. False when another object holds the
    // name or memory cannot be had; true for an empty name or no registry.
    // Moving to another registry first takes the name out of the old one.
    bool registerName(CSObjectNameManager* registry = nullptr);
    // Takes the name out of the known registry when this object holds it
    // there (true); true also without registry or name.
    bool unregister();
    // Unregisters and empties the name; true.
    bool clearName();

    // The registry the name is entered in, or none yet.
    CSObjectNameManager* getRegistry() const { return m_registry; }

protected:
    // Stores a name as read from a file: the old name is unregistered, the
    // new one neither checked nor registered (see registerName). False, with
    // the name empty, when memory cannot be had.
    bool setNameUnchecked(const CString& name);

private:
    CSObjectNameManager* knownRegistry();
    void generateName();

    CSString m_name;
    CSObjectNameManager* m_registry = nullptr;
};
