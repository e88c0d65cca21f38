// The benchmark's worker on Windows (and under Wine): the product's Win32 provider beside the
// minimal FindFirstFileExW walk and DeleteFileW/RemoveDirectoryW loop, built by the same compiler
// into the same program, so the ratio between them is what the provider adds.

#include "platform/win32/Win32Services.h"
#include "Subject.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <windows.h>

#include <psapi.h>
#include <shellapi.h>

#include <vector>

namespace sorvex::bench {

namespace {

using win32::UniqueFindHandle;

bool IsDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool IsFolder(const WIN32_FIND_DATAW& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool IsLink(const WIN32_FIND_DATAW& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// Lists `folder` (ending in a backslash) the way the product's provider does, and hands every entry
// but "." and ".." to `onEntry`, which may extend and restore `folder`. False when the listing did
// not start or `onEntry` asked to stop.
template <typename OnEntry>
bool ForEachEntry(std::wstring& folder, OnEntry&& onEntry) {
    const std::size_t length = folder.size();
    folder += L'*';
    WIN32_FIND_DATAW data;
    const UniqueFindHandle find(FindFirstFileExW(folder.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                                 nullptr, FIND_FIRST_EX_LARGE_FETCH));
    folder.resize(length);
    if (!find) return false;
    do {
        if (!IsDotEntry(data.cFileName) && !onEntry(data)) return false;
    } while (FindNextFileW(find.get(), &data));
    return true;
}

// Count and size in one walk, links not entered.
void RawMeasure(std::wstring& folder, Totals& totals) {
    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& data) {
        if (IsFolder(data)) {
            if (!IsLink(data)) {
                const std::size_t length = folder.size();
                folder.append(data.cFileName).push_back(L'\\');
                RawMeasure(folder, totals);
                folder.resize(length);
            }
        } else {
            ++totals.files;
            totals.bytes += static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                                      data.nFileSizeLow);
        }
        return true;
    });
}

// Empties `folder`, removing every subfolder; stops at the first failure.
bool RawSweep(std::wstring& folder) {
    bool ok = true;
    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& data) {
        const std::size_t length = folder.size();
        folder.append(data.cFileName);
        if (!IsFolder(data)) {
            ok = DeleteFileW(folder.c_str()) != 0;
        } else {
            if (!IsLink(data)) {
                folder.push_back(L'\\');
                ok = RawSweep(folder);
                folder.pop_back();
            }
            ok = ok && RemoveDirectoryW(folder.c_str()) != 0;
        }
        folder.resize(length);
        return ok;
    });
    return ok;
}

class Win32Platform final : public Platform {
public:
    explicit Win32Platform(std::string root) : root_(std::move(root)) {}

    Outcome run(Task task, const std::string& tree) override {
        const std::string folder = root_ + "\\" + tree;
        std::wstring raw = win32::Widen(folder + "\\");
        switch (task) {
        case Task::MeasureOurs:
        case Task::MeasureParallel:
            return {true, MeasureScope(FolderWalk(sys_, sys_, MeasuringThreadsOf(task)), folder)};
        case Task::MeasureReference: {
            Totals totals;
            RawMeasure(raw, totals);
            return {true, totals};
        }
        case Task::SweepOurs: return {ClearFolder(sys_, folder, false), std::nullopt};
        case Task::SweepReference: return {RawSweep(raw), std::nullopt};
        }
        return {false, std::nullopt};
    }

    Totals windowRun(const std::string& tree) override { return WindowRun(sys_, root_ + "\\" + tree); }

    std::uint64_t peakMemory() override {
        PROCESS_MEMORY_COUNTERS counters{};
        if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
        return counters.PeakWorkingSetSize;
    }

private:
    std::string root_;
    Win32Services sys_;
};

struct LocalFreeDeleter {
    void operator()(wchar_t** argv) const { LocalFree(argv); }
};

}  // namespace

std::unique_ptr<Platform> MakePlatform(const std::string& root) { return std::make_unique<Win32Platform>(root); }

}  // namespace sorvex::bench

// The arguments as the system holds them, in UTF-16, rather than main's ANSI copy.
int main() {
    int argc = 0;
    const std::unique_ptr<wchar_t*, sorvex::bench::LocalFreeDeleter> wide(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (!wide) return 2;
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(win32::Narrow(wide.get()[i]));
    return sorvex::bench::RunWorker(argc, args.data()).value_or(2);
}
