#include "settings/TextEncoding.h"

#include <string>

#include "base/StringUtils.h"
#include "settings/Registry.h"
#include "settings/SettingsKeys.h"

namespace varnolet::settings {

TextEncodingSetting ReadTextEncodingSetting() {
    // "auto" and every unknown text mean the same, so only "latin1" is compared.
    // On any failure RegReadString leaves the text empty, which is Auto too.
    std::string text;
    RegReadString(HKEY_CURRENT_USER, g_strProductKey, g_szEncoding, text);
    return base::StrEqualNoCase(text, "latin1") ? TextEncodingSetting::Latin1
                                                : TextEncodingSetting::Auto;
}

} // namespace varnolet::settings
