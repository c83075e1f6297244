/*
 * Provides the registry calls of the settings code over a per-user hive. Each call first addresses
 * the key: only HKEY_CURRENT_USER is accepted, and the path is cut into key names. Reads go
 * through ReadKey, which fills its own hive by reading the whole hive and finds the key there, so
 * one read sees a single snapshot and not later changes. Writes go through hive::EditHive, whose
 * callback changes the hive in place and reports through `changed` whether anything differs. Value
 * data keeps the registry layout: strings end in a null, and numbers are four little-endian bytes.
 */
#include "settings/Registry.h"

#include "hive/HiveKey.h"
#include "hive/HiveStore.h"

#include <iterator>
#include <vector>

namespace varnolet::settings {
namespace {

using hive::HiveKey;
using hive::HiveValue;
using Names = std::vector<std::string_view>;

/// The current user's hive is the only one there is; the machine's answers "denied".
RegStatus CheckRoot(RegRoot root) {
    return root == HKEY_CURRENT_USER ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

/// Checks the root and cuts the path into key names.
RegStatus Address(RegRoot root, std::string_view path, Names& names) {
    // Here and in every check like it, a nonzero status counts as failure and is passed back
    // unchanged.
    if (const RegStatus status = CheckRoot(root)) {
        return status;
    }
    // The NUL test comes first; a path SplitKeyPath rejects gives the same ERROR_BAD_PATHNAME.
    if (path.find('\0') != std::string_view::npos || !hive::SplitKeyPath(path, names)) {
        return ERROR_BAD_PATHNAME;
    }
    return ERROR_SUCCESS;
}

RegStatus CheckValueName(std::string_view name) {
    // A null byte anywhere in a value name is refused, even at its end.
    return name.find('\0') == std::string_view::npos ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

/// "Opens" a key for reading: a copy of the hive, with the key found in it.
class ReadKey {
public:
    RegStatus Open(RegRoot root, std::string_view path) {
        Names names;
        if (const RegStatus status = Address(root, path, names)) {
            return status;
        }
        // The hive is read afresh on every Open; a read failure is returned as it is.
        if (const RegStatus status = hive::ReadHive(m_hive)) {
            return status;
        }
        // m_key points into m_hive, so a ReadKey must not be copied or moved while m_key is in
        // use.
        m_key = hive::FindKeyPath(m_hive, names);
        return m_key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    }
    // Valid only after Open returned ERROR_SUCCESS; otherwise m_key is null.
    const HiveKey& Key() const { return *m_key; }

    /// The name (and type) of the value at the index; ERROR_NO_MORE_ITEMS past the last.
    RegStatus EnumValue(std::size_t index, std::string& name, RegType* type) const {
        const auto& values = m_key->Values();
        if (index >= values.size()) {
            return ERROR_NO_MORE_ITEMS;
        }
        // Each call walks from the first value, so enumerating n values one index at a time costs
        // about n squared steps in all.
        const auto& named = std::next(values.begin(), static_cast<long>(index))->second;
        name = named.name;
        if (type) {
            *type = named.value.type;
        }
        return ERROR_SUCCESS;
    }
    /// The name of the subkey at the index; ERROR_NO_MORE_ITEMS past the last.
    RegStatus EnumSubkey(std::size_t index, std::string& name) const {
        const auto& subkeys = m_key->Subkeys();
        if (index >= subkeys.size()) {
            return ERROR_NO_MORE_ITEMS;
        }
        // Walks from the first subkey on each call, as EnumValue does.
        name = std::next(subkeys.begin(), static_cast<long>(index))->second.name;
        return ERROR_SUCCESS;
    }

private:
    HiveKey m_hive;
    const HiveKey* m_key = nullptr;
};

/// Runs `change` on an existing key under the hive's lock.
template <typename Change>
RegStatus EditKey(RegRoot root, std::string_view path, std::string_view name, Change change) {
    Names names;
    if (const RegStatus status = Address(root, path, names)) {
        return status;
    }
    if (const RegStatus status = CheckValueName(name)) {
        return status;
    }
    // The key is looked up again inside the edit, under the lock, so a key removed after
    // addressing gives ERROR_FILE_NOT_FOUND.
    return hive::EditHive([&](HiveKey& hive, bool& changed) -> RegStatus {
        HiveKey* key = hive::FindKeyPath(hive, names);
        return key ? change(*key, changed) : ERROR_FILE_NOT_FOUND;
    });
}

RegStatus WriteValue(RegRoot root, std::string_view path, std::string_view name, HiveValue value) {
    return EditKey(root, path, name, [&](HiveKey& key, bool& changed) {
        // A value equal to the stored one is not set again and leaves `changed` false.
        if (const HiveValue* old = key.FindValue(name); !old || !(*old == value)) {
            key.SetValue(name, std::move(value));
            changed = true;
        }
        return ERROR_SUCCESS;
    });
}

/// Looks a value up the way the registry's query does: missing is ERROR_FILE_NOT_FOUND.
RegStatus QueryValue(const ReadKey& key, std::string_view name, const HiveValue*& value) {
    if (const RegStatus status = CheckValueName(name)) {
        return status;
    }
    // Reached only with a key that Open found, so Key() is valid.
    value = key.Key().FindValue(name);
    return value ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Writes the default only when one is given and passes the status through, ERROR_SUCCESS included;
// that is how a type mismatch reads as success.
template <typename T> RegStatus Fail(RegStatus status, T& output, const T* fallback) {
    if (fallback) {
        output = *fallback;
    }
    return status;
}

} // namespace

RegStatus RegCreateKeyPath(RegRoot root, std::string_view path, RegAccess, const std::string*,
                           std::uint32_t options, const RegSecurityAttributes*,
                           RegDisposition* disposition) {
    Names names;
    if (const RegStatus status = Address(root, path, names)) {
        return status;
    }
    // Checked after addressing, so a bad root or path is reported before bad options.
    if (options != REG_OPTION_NON_VOLATILE) {
        return ERROR_INVALID_PARAMETER;
    }
    return hive::EditHive([&](HiveKey& hive, bool& changed) {
        HiveKey* key = &hive;
        for (std::string_view name : names) {
            bool created = false;
            // MakeSubkey hands back the existing subkey or a new one, and `created` tells which;
            // for A\B\C with only A existing, B and C are made.
            key = &key->MakeSubkey(name, created);
            changed = changed || created;
        }
        // An empty path names the root: nothing is made and REG_OPENED_EXISTING_KEY is reported.
        if (disposition) {
            *disposition = changed ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
        return ERROR_SUCCESS;
    });
}

RegStatus RegReadString(RegRoot root, std::string_view path, std::string_view name,
                        std::string& text, const std::string* defaultText) {
    ReadKey key;
    if (const RegStatus status = key.Open(root, path)) {
        return Fail(status, text, defaultText);
    }
    const HiveValue* value = nullptr;
    const RegStatus status = QueryValue(key, name, value);
    // The || keeps value from being used unless the query succeeded; a wrong type reaches Fail
    // with ERROR_SUCCESS.
    if (status != ERROR_SUCCESS || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) {
        return Fail(status, text, defaultText);
    }
    // A string stored without its null gives exactly its bytes, nothing beyond.
    text = value->data.substr(0, value->data.find('\0'));
    return ERROR_SUCCESS;
}

RegStatus RegReadNumber(RegRoot root, std::string_view path, std::string_view name,
                        std::uint32_t& number, const std::uint32_t* defaultNumber) {
    ReadKey key;
    if (const RegStatus status = key.Open(root, path)) {
        return Fail(status, number, defaultNumber);
    }
    const HiveValue* value = nullptr;
    const RegStatus status = QueryValue(key, name, value);
    if (status != ERROR_SUCCESS || value->type != REG_DWORD) {
        return Fail(status, number, defaultNumber);
    }
    // The read asks for four bytes: more does not fit, fewer leave the rest zero.
    if (value->data.size() > 4) {
        return Fail(ERROR_MORE_DATA, number, defaultNumber);
    }
    std::uint32_t read = 0;
    // Little-endian: stored bytes 01 02 give 0x0201, and an empty value gives 0.
    for (std::size_t i = 0; i < value->data.size(); ++i) {
        read |= std::uint32_t(static_cast<unsigned char>(value->data[i])) << (8 * i);
    }
    number = read;
    return ERROR_SUCCESS;
}

RegStatus RegWriteString(RegRoot root, std::string_view path, std::string_view name,
                         std::string_view text) {
    HiveValue value{REG_SZ, std::string(text)};
    // The null is what RegReadString cuts at, so text with an inner null reads back cut there; an
    // empty text stores one null byte.
    value.data += '\0';
    return WriteValue(root, path, name, std::move(value));
}

RegStatus RegWriteNumber(RegRoot root, std::string_view path, std::string_view name,
                         std::uint32_t number) {
    HiveValue value{REG_DWORD, std::string(4, '\0')};
    for (std::size_t i = 0; i < 4; ++i) {
        // Byte i holds bits 8i to 8i+7: 0x01020304 is stored as 04 03 02 01.
        value.data[i] = static_cast<char>(number >> (8 * i) & 0xFF);
    }
    return WriteValue(root, path, name, std::move(value));
}

RegStatus RegQueryValueInfo(RegRoot root, std::string_view path, std::string_view name,
                            RegType& type, std::uint32_t& size) {
    ReadKey key;
    if (const RegStatus status = key.Open(root, path)) {
        return status;
    }
    const HiveValue* value = nullptr;
    if (const RegStatus status = QueryValue(key, name, value)) {
        return status;
    }
    type = value->type;
    // The size counts every stored byte, so "ab" written by RegWriteString gives 3.
    size = static_cast<std::uint32_t>(value->data.size());
    return ERROR_SUCCESS;
}

RegStatus RegRemoveValue(RegRoot root, std::string_view path, std::string_view name) {
    return EditKey(root, path, name, [&](HiveKey& key, bool& changed) {
        // `changed` is set only when a value of that name was there and got removed.
        changed = key.RemoveValue(name);
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

RegStatus RegRemoveKey(RegRoot root, std::string_view path) {
    Names names;
    if (const RegStatus status = Address(root, path, names)) {
        return status;
    }
    // The root itself cannot be removed.
    if (names.empty()) {
        return ERROR_ACCESS_DENIED;
    }
    return hive::EditHive([&](HiveKey& hive, bool& changed) -> RegStatus {
        // The parent is found from every name but the last, so an empty parent range finds the
        // hive itself.
        HiveKey* parent = hive::FindKeyPath(hive, Names(names.begin(), names.end() - 1));
        HiveKey* key = parent ? parent->FindSubkey(names.back()) : nullptr;
        if (!key) {
            return ERROR_FILE_NOT_FOUND;
        }
        // As on Windows, a key with subkeys is not deleted with everything below it.
        if (!key->Subkeys().empty()) {
            return ERROR_ACCESS_DENIED;
        }
        // The removal is reported through `changed` once the key is known to exist and to have no
        // subkeys.
        changed = parent->RemoveSubkey(names.back());
        return ERROR_SUCCESS;
    });
}

// The access is not checked; success only means that the key exists and the hive can be read.
RegStatus RegTestKey(RegRoot root, std::string_view path, RegAccess) {
    ReadKey key;
    return key.Open(root, path);
}

RegStatus RegEnumValueName(RegRoot root, std::string_view path, std::uint32_t index,
                           std::string& name, RegType* type) {
    ReadKey key;
    if (const RegStatus status = key.Open(root, path)) {
        return status;
    }
    // Each enumeration call reads the whole hive again.
    return key.EnumValue(index, name, type);
}

RegStatus RegEnumSubkeyName(RegRoot root, std::string_view path, std::uint32_t index,
                            std::string& name) {
    ReadKey key;
    if (const RegStatus status = key.Open(root, path)) {
        return status;
    }
    return key.EnumSubkey(index, name);
}

RegStatus RegListValueNames(RegRoot root, std::string_view path, RegNameSet& names,
                            const RegType* type) {
    ReadKey key;
    if (const RegStatus status = key.Open(root, path)) {
        return status;
    }
    // One snapshot, walked once: stepping to each index anew would make a
    // listing quadratic in the number of values.
    for (const auto& [folded, named] : key.Key().Values()) {
        // A null type lists every value; the set drops names it already holds, so several keys can
        // be gathered into one set.
        if (!type || named.value.type == *type) {
            names.insert(named.name);
        }
    }
    return ERROR_SUCCESS;
}

RegStatus RegListSubkeyNames(RegRoot root, std::string_view path, RegNameSet& names) {
    ReadKey key;
    if (const RegStatus status = key.Open(root, path)) {
        return status;
    }
    for (const auto& [folded, subkey] : key.Key().Subkeys()) {
        // Only direct subkeys are listed, under the names they were created with.
        names.insert(subkey.name);
    }
    return ERROR_SUCCESS;
}

} // namespace varnolet::settings
