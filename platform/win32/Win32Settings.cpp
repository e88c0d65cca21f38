// The environment, INI files and the user's regional settings.
#include "platform/win32/Win32Settings.h"

#include "win32/WideBuffer.h"
#include "win32/Utf16.h"

namespace sorvex {

using win32::Narrow;
using win32::Widen;

std::string Win32Settings::environment(std::string_view name) {
    const std::wstring wideName = Widen(name);
    return Narrow(win32::ReadSizedText(
        [&](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(wideName.c_str(), buffer, size); }));
}

// The platform's reader decodes, trims and unquotes as the products that wrote the files expect.

int Win32Settings::iniInteger(std::string_view file, std::string_view section, std::string_view key, int fallback) {
    // "12abc" reads as 12 and a text without digits as 0, as the products read it themselves.
    return static_cast<int>(
        GetPrivateProfileIntW(Widen(section).c_str(), Widen(key).c_str(), fallback, Widen(file).c_str()));
}

std::string Win32Settings::iniText(std::string_view file, std::string_view section, std::string_view key,
                                   std::string_view fallback) {
    const std::wstring wideFile = Widen(file);
    const std::wstring wideSection = Widen(section);
    const std::wstring wideKey = Widen(key);
    const std::wstring wideFallback = Widen(fallback);
    return Narrow(win32::ReadTruncatedText(1, [&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), wideFallback.c_str(), buffer, size,
                                        wideFile.c_str());
    }));
}

std::string Win32Settings::decimalSeparator() {
    wchar_t separator[8] = {};  // the regional settings allow three characters at most
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 0) return Settings::decimalSeparator();
    return Narrow(separator);
}

}  // namespace sorvex
