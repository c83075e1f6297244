/*
 * Keeps a registry-style key tree in memory: each key maps lower-cased names to entries holding
 * the first-given spelling, with subkeys owned through unique_ptr so that a copy clones the whole
 * subtree. SplitKeyPath turns a backslash path into names that FindKeyPath walks from a root.
 */
#include "hive/HiveKey.h"

#include "base/StringUtils.h"

namespace varnolet::hive {
namespace {} // namespace

// Each subkey is cloned recursively under the same folded map key and spelling.
HiveKey::HiveKey(const HiveKey& other) : m_values(other.m_values) {
    for (const auto& [folded, sub] : other.m_subkeys) {
        m_subkeys.emplace(folded, NamedKey{sub.name, std::make_unique<HiveKey>(*sub.key)});
    }
}

HiveKey& HiveKey::operator=(const HiveKey& other) {
    if (this != &other) {
        // Copy, then move-assign: a throwing copy leaves *this unchanged.
        HiveKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

HiveKey::~HiveKey() = default;

const HiveValue* HiveKey::FindValue(std::string_view name) const {
    const auto it = m_values.find(base::StrLower(name));
    return it == m_values.end() ? nullptr : &it->second.value;
}

void HiveKey::SetValue(std::string_view name, HiveValue value) {
    // try_emplace keeps an existing entry's name, so SetValue("Foo") then SetValue("FOO") keeps
    // "Foo" and replaces only the value.
    auto [it, inserted] =
        m_values.try_emplace(base::StrLower(name), NamedValue{std::string(name), {}});
    it->second.value = std::move(value);
}

bool HiveKey::RemoveValue(std::string_view name) {
    return m_values.erase(base::StrLower(name)) != 0;
}

HiveKey* HiveKey::FindSubkey(std::string_view name) {
    const auto it = m_subkeys.find(base::StrLower(name));
    return it == m_subkeys.end() ? nullptr : it->second.key.get();
}

const HiveKey* HiveKey::FindSubkey(std::string_view name) const {
    return const_cast<HiveKey*>(this)->FindSubkey(name);
}

HiveKey& HiveKey::MakeSubkey(std::string_view name, bool& created) {
    auto [it, inserted] = m_subkeys.try_emplace(base::StrLower(name));
    if (inserted) {
        it->second = NamedKey{std::string(name), std::make_unique<HiveKey>()};
    }
    created = inserted;
    return *it->second.key;
}

bool HiveKey::RemoveSubkey(std::string_view name) {
    return m_subkeys.erase(base::StrLower(name)) != 0;
}

bool HiveKey::operator==(const HiveKey& other) const {
    // Both map sizes are checked because the loops look up only this key's entries; names compare
    // byte for byte, so keys whose stored case differs are unequal.
    if (m_subkeys.size() != other.m_subkeys.size()) {
        return false;
    }
    for (const auto& [folded, value] : m_values) {
        const auto it = other.m_values.find(folded);
        if (it == other.m_values.end() || it->second.name != value.name ||
            !(it->second.value == value.value)) {
            return false;
        }
    }
    if (m_values.size() != other.m_values.size()) {
        return false;
    }
    for (const auto& [folded, sub] : m_subkeys) {
        const auto it = other.m_subkeys.find(folded);
        if (it == other.m_subkeys.end() || it->second.name != sub.name ||
            !(*it->second.key == *sub.key)) {
            return false;
        }
    }
    return true;
}

bool SplitKeyPath(std::string_view path, std::vector<std::string_view>& names) {
    names.clear();
    if (path.empty()) {
        return true;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('\\', start);
        // At the last name slash is npos, so the count is huge and substr takes the rest of the
        // path.
        const std::string_view name = path.substr(start, slash - start);
        // A leading, trailing or doubled backslash gives an empty name, so "a\b" yields a and b
        // but "a\" fails; the size test refuses a 513th name before pushing it.
        if (name.empty() || names.size() == kMaxKeyDepth) {
            return false;
        }
        names.push_back(name);
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

const HiveKey* FindKeyPath(const HiveKey& root, const std::vector<std::string_view>& names) {
    const HiveKey* key = &root;
    for (std::string_view name : names) {
        key = key->FindSubkey(name);
        if (!key) {
            return nullptr;
        }
    }
    return key;
}

HiveKey* FindKeyPath(HiveKey& root, const std::vector<std::string_view>& names) {
    return const_cast<HiveKey*>(FindKeyPath(static_cast<const HiveKey&>(root), names));
}

} // namespace varnolet::hive
