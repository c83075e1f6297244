#pragma once

namespace varnolet::settings {

/// How the user wants text files read. Auto decodes a file as UTF-8 when it is
/// well-formed UTF-8 with a multi-byte sequence or a byte-order mark, and reads any
/// other file byte by byte; Latin1 reads every file byte by byte.
enum class TextEncodingSetting { Auto, Latin1 };

/// The string value under HKEY_CURRENT_USER\g_strProductKey. Users set it by hand;
/// the program never writes it.
inline constexpr char g_szEncoding[] = "Encoding";

/// Reads g_szEncoding: "auto" or "latin1", A to Z folded. Anything else, a value
/// that is not a string, a missing value, key or hive, or a hive that cannot be
/// read gives Auto. Only reads: neither the key nor the hive file is created.
TextEncodingSetting ReadTextEncodingSetting();

} // namespace varnolet::settings
