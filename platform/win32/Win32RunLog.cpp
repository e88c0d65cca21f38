// The run log: a file appended to in one write a line, and moved aside by the system's rename.
#include "platform/win32/Win32Schedule.h"

#include "platform/win32/LongPath.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

namespace sorvex {

std::optional<std::int64_t> Win32RunLog::size(std::string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(longpath::ApiPath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

bool Win32RunLog::replace(std::string_view path, std::string_view to) {
    return MoveFileExW(longpath::ApiPath(path).c_str(), longpath::ApiPath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool Win32RunLog::append(std::string_view path, std::string_view text) {
    // Appending only: two runs writing at once each land whole at the end. Readers may look on.
    const win32::UniqueFile file(CreateFileW(longpath::ApiPath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

}  // namespace sorvex
