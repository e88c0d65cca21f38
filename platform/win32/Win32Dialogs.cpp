// Message boxes, the shell's open verb and the two system dialogs.
#include "platform/win32/Win32Prompts.h"
#include "platform/win32/Win32Shell.h"

#include "win32/UniqueHandle.h"
#include "win32/Utf16.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace sorvex {

namespace {

using win32::Narrow;
using win32::Widen;

// Room for the longest path the wide APIs take.
constexpr DWORD kPathBuffer = 32768;

// The shell's dialogs and verbs want COM on the calling thread; a thread that already has it
// keeps it as it was.
class ComScope {
public:
    ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComScope() {
        if (initialised_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_;
};

// Disables every visible, enabled top-level window of the process for as long as it lives, so
// nothing of the program can be started while a system dialog or a message box is open; the same
// windows are enabled again however the dialog ends.
class DisabledProcessWindows {
public:
    DisabledProcessWindows() : active_(GetActiveWindow()) { EnumWindows(&DisableOne, reinterpret_cast<LPARAM>(this)); }
    ~DisabledProcessWindows() {
        for (HWND window : disabled_) {
            if (IsWindow(window)) EnableWindow(window, TRUE);
        }
        // The dialog closed while its owner was still disabled, so Windows activated another
        // program: give the activation back.
        if (active_ && IsWindow(active_)) SetActiveWindow(active_);
    }
    DisabledProcessWindows(const DisabledProcessWindows&) = delete;
    DisabledProcessWindows& operator=(const DisabledProcessWindows&) = delete;

private:
    HWND active_;

    static BOOL CALLBACK DisableOne(HWND window, LPARAM self) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            reinterpret_cast<DisabledProcessWindows*>(self)->disabled_.push_back(window);
        }
        return TRUE;
    }

    std::vector<HWND> disabled_;
};

// Selects and reveals the folder the dialog was opened with, once its tree is ready.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data != 0) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

UINT ButtonsStyle(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo: return MB_YESNO;
        case MessageButtons::RetryCancel: return MB_RETRYCANCEL;
        case MessageButtons::Ok: break;
    }
    return MB_OK;
}

// Closing a question box by its title bar or Escape gives IDCANCEL: the answer that goes no further.
MessageAnswer AnswerOf(MessageButtons buttons, int pressed) {
    switch (buttons) {
        case MessageButtons::YesNo: return pressed == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageButtons::RetryCancel: return pressed == IDRETRY ? MessageAnswer::Retry : MessageAnswer::Cancel;
        case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

}  // namespace

MessageAnswer Win32Prompts::messageBox(WindowOwner owner, std::string_view text, std::string_view caption,
                                        MessageButtons buttons) {
    const UINT style = MB_ICONINFORMATION | ButtonsStyle(buttons);
    // The owner may not be shown yet (the QQLive window asks before it opens): the box disables
    // only its owner, so the program's other windows are disabled here.
    const HWND ownerWindow = ownerOf_(owner);
    const DisabledProcessWindows disabled;
    const int pressed = MessageBoxW(ownerWindow, Widen(text).c_str(), Widen(caption).c_str(), style);
    return AnswerOf(buttons, pressed);
}

void Win32Prompts::applicationMessageBox(std::string_view text, std::string_view caption) {
    const HWND active = GetActiveWindow();
    const DisabledProcessWindows disabled;
    MessageBoxW(active, Widen(text).c_str(), Widen(caption).c_str(), MB_ICONINFORMATION | MB_OK);
}

void Win32Shell::shellOpen(WindowOwner owner, std::string_view address) {
    const ComScope com;
    ShellExecuteW(ownerOf_(owner), L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOW);
}

std::optional<std::string> Win32Prompts::browseForFolder(WindowOwner owner, std::string_view prompt,
                                                          std::string_view preselect) {
    const ComScope com;
    const std::wstring title = Widen(prompt);
    const std::wstring selection = Widen(preselect);
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = ownerOf_(owner);
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    if (!selection.empty()) {
        info.lpfn = &BrowseCallback;
        info.lParam = reinterpret_cast<LPARAM>(selection.c_str());
    }
    win32::UniquePidl chosen;
    {
        const DisabledProcessWindows disabled;
        chosen.reset(SHBrowseForFolderW(&info));
    }
    if (!chosen) return std::nullopt;
    std::wstring path(kPathBuffer, L'\0');
    if (!SHGetPathFromIDListEx(chosen.get(), path.data(), kPathBuffer, GPFIDL_DEFAULT)) path.clear();
    path.resize(wcsnlen(path.c_str(), path.size()));
    return Narrow(path);
}

std::optional<std::string> Win32Prompts::openFile(WindowOwner owner, std::string_view fileName) {
    const std::wstring name = Widen(fileName);
    // One entry, its description and its mask both the file name; c_str() adds the final terminator.
    const std::wstring filter = name + L'\0' + name + L'\0';
    std::wstring path(kPathBuffer, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ownerOf_(owner);
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = kPathBuffer;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    const DisabledProcessWindows disabled;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    path.resize(wcsnlen(path.c_str(), path.size()));
    return Narrow(path);
}

}  // namespace sorvex
