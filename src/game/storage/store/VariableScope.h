/*
 * Picks the PermanentStorage functions for a scope and a value type at compile time, so that a
 * variable template can be written once for all of them. Global and Local are empty tags used as
 * template arguments. StoredVariableAccess covers reading and writing, StoredListenerAccess covers
 * registration, and both simply forward to static calls, keeping no state of their own.
 */
#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/store/PermanentValueListener.h"

#include <string>

// The scopes of stored variables: Global, the global variables; Local, the
// variables of the active player.
class Global {};
class Local {};

// The store operations behind a stored variable object of one scope and type.
template <class Scope, class T>
struct StoredVariableAccess;

// Registration depends on the scope alone, so this has no type parameter. The general template is
// left undefined, which makes any scope without a specialisation a compile error.
template <class Scope>
struct StoredListenerAccess;

template <>
struct StoredListenerAccess<Global> {
    static void Add(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
    {
        PermanentStorage::AddGlobalListener(name, listener);
    }
    static void Remove(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
    {
        PermanentStorage::RemoveGlobalListener(name, listener);
    }
};

template <>
struct StoredListenerAccess<Local> {
    static void Add(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
    {
        PermanentStorage::AddLocalListener(name, listener);
    }
    static void Remove(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
    {
        PermanentStorage::RemoveLocalListener(name, listener);
    }
};

// SCOPE serves both as the tag class and as part of the function name, so renaming a tag means
// renaming the storage functions too. KIND is separate because a type such as std::string cannot
// be pasted into an identifier. With Local, int and Int, the three methods call GetLocalInt,
// GetLocalIntOrDef and SetLocalInt.
#define CZ_STORED_VARIABLE_ACCESS(SCOPE, TYPE, KIND)                                                                   \
    template <>                                                                                                        \
    struct StoredVariableAccess<SCOPE, TYPE> {                                                                         \
        static TYPE Get(const std::string& name) { return PermanentStorage::Get##SCOPE##KIND(name); }                  \
        static TYPE GetOrDef(const std::string& name, const TYPE& defaultValue)                                        \
        {                                                                                                              \
            return PermanentStorage::Get##SCOPE##KIND##OrDef(name, defaultValue);                                      \
        }                                                                                                              \
        static void Set(const std::string& name, const TYPE& value)                                                    \
        {                                                                                                              \
            PermanentStorage::Set##SCOPE##KIND(name, value);                                                           \
        }                                                                                                              \
    };

// A further type needs a line for each scope here, and storage functions whose names follow the
// same pattern.
CZ_STORED_VARIABLE_ACCESS(Global, bool, Bool)
CZ_STORED_VARIABLE_ACCESS(Global, int, Int)
CZ_STORED_VARIABLE_ACCESS(Global, float, Float)
CZ_STORED_VARIABLE_ACCESS(Global, std::string, String)
CZ_STORED_VARIABLE_ACCESS(Local, bool, Bool)
CZ_STORED_VARIABLE_ACCESS(Local, int, Int)
CZ_STORED_VARIABLE_ACCESS(Local, float, Float)
CZ_STORED_VARIABLE_ACCESS(Local, std::string, String)

#undef CZ_STORED_VARIABLE_ACCESS
