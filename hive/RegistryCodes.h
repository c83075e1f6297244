/*
 * Holds the numeric status codes that the hive functions return and the value type codes that each
 * value stores and that FormatHive writes after hex(. Callers and saved files compare against
 * these numbers, so none of them may change.
 */
#pragma once

#include <cstdint>

namespace varnolet::hive {

/// The registry's status codes, with the values every caller and every saved
/// file already knows them by.
using RegStatus = long;
inline constexpr RegStatus ERROR_SUCCESS = 0;
inline constexpr RegStatus ERROR_FILE_NOT_FOUND = 2;
inline constexpr RegStatus ERROR_PATH_NOT_FOUND = 3;
inline constexpr RegStatus ERROR_ACCESS_DENIED = 5;
inline constexpr RegStatus ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr RegStatus ERROR_GEN_FAILURE = 31;
inline constexpr RegStatus ERROR_LOCK_VIOLATION = 33;
inline constexpr RegStatus ERROR_INVALID_PARAMETER = 87;
inline constexpr RegStatus ERROR_DISK_FULL = 112;
inline constexpr RegStatus ERROR_BAD_PATHNAME = 161;
inline constexpr RegStatus ERROR_ALREADY_EXISTS = 183;
inline constexpr RegStatus ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr RegStatus ERROR_MORE_DATA = 234;
inline constexpr RegStatus ERROR_NO_MORE_ITEMS = 259;
inline constexpr RegStatus ERROR_IO_DEVICE = 1117;

/// The value types.
using RegType = std::uint32_t;
inline constexpr RegType REG_NONE = 0;
// FormatHive gives REG_SZ and REG_DWORD their own text forms, REG_BINARY the hex: form, and every
// other type hex(N):.
inline constexpr RegType REG_SZ = 1;
inline constexpr RegType REG_EXPAND_SZ = 2;
inline constexpr RegType REG_BINARY = 3;
inline constexpr RegType REG_DWORD = 4;
inline constexpr RegType REG_MULTI_SZ = 7;

} // namespace varnolet::hive
