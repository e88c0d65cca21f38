#include "disk_tally.h"

#include "driver/text.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

namespace e2e {

void ForEachFile(const std::string& folder, const std::function<void(const std::string& path, std::int64_t size)>& visit) {
    WIN32_FIND_DATAW entry;
    const ui::win32::UniqueFindHandle find(FindFirstFileW(widen(folder + "\\*").c_str(), &entry));
    if (!find) return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::string path = folder + "\\" + narrow(name);
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            visit(path, (static_cast<std::int64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow);
        } else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            ForEachFile(path, visit);
        }
    } while (FindNextFileW(find.get(), &entry));
}

DiskTally TallyFiles(const std::string& folder) {
    DiskTally tally;
    ForEachFile(folder, [&](const std::string&, std::int64_t size) {
        ++tally.files;
        tally.bytes += size;
    });
    return tally;
}

}  // namespace e2e
