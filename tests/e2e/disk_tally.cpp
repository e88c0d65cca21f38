#include "disk_tally.h"

#include "driver/poll.h"
#include "driver/text.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

namespace e2e {

void ForEachFile(const std::string& folder, const std::function<void(const std::string& path, std::int64_t size)>& visit) {
    WIN32_FIND_DATAW entry;
    const win32::UniqueFindHandle find(FindFirstFileW(widen(folder + "\\*").c_str(), &entry));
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

namespace {

std::string ReadAll(const std::string& path) {
    const win32::UniqueFile file(CreateFileW(widen(path).c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw Error("cannot read " + path);
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    return bytes;
}

}  // namespace

sorvex::test::TreeDigest DigestFiles(std::initializer_list<std::string> folders) {
    sorvex::test::TreeDigest digest;
    for (const std::string& folder : folders)
        ForEachFile(folder, [&](const std::string& path, std::int64_t) {
            digest[path] = sorvex::test::ContentDigest(ReadAll(path));
        });
    return digest;
}

}  // namespace e2e
