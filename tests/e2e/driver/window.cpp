#include "driver/window.h"

#include "driver/mouse.h"
#include "driver/text.h"
#include "driver/unique_handle.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>

namespace e2e {

namespace {

// How long a sent message may wait for the program's thread to take it.
constexpr UINT kAnswerTimeoutMs = 5000;

BOOL CALLBACK collectWindow(HWND handle, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(handle);
    return TRUE;
}

POINT centreOf(const RECT& r) { return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; }

std::string describe(HWND handle) { return "window " + std::to_string(reinterpret_cast<std::uintptr_t>(handle)); }

}  // namespace

bool sameClassName(std::string_view a, std::string_view b) {
    const std::wstring wa = widen(a);
    const std::wstring wb = widen(b);
    return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()),
                                TRUE) == CSTR_EQUAL;
}

namespace {

// A block of the program's memory for the duration of one exchange of list-view messages.
class RemoteBuffer {
public:
    RemoteBuffer(HWND owner, std::size_t size) : size_(size) {
        DWORD process = 0;
        GetWindowThreadProcessId(owner, &process);
        process_.reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process));
        if (!process_) throw Error("cannot open the process of " + describe(owner));
        address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!address_) throw Error("cannot reserve memory in the process of " + describe(owner));
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    ~RemoteBuffer() { VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE); }

    template <typename T>
    T* at(std::size_t offset) const {
        return reinterpret_cast<T*>(static_cast<char*>(address_) + offset);
    }
    void write(std::size_t offset, const void* bytes, std::size_t size) const {
        if (offset + size > size_ || !WriteProcessMemory(process_.get(), at<char>(offset), bytes, size, nullptr))
            throw Error("cannot write to the program's memory");
    }
    void read(std::size_t offset, void* bytes, std::size_t size) const {
        if (offset + size > size_ || !ReadProcessMemory(process_.get(), at<char>(offset), bytes, size, nullptr))
            throw Error("cannot read the program's memory");
    }

private:
    std::size_t size_;
    UniqueHandle process_;
    void* address_ = nullptr;
};

// Room for a list-view record followed by a text of this many characters.
constexpr std::size_t kTextChars = 1024;
constexpr std::size_t kTextOffset = 256;

// A text the list wrote into the remote buffer at kTextOffset.
std::string remoteText(const RemoteBuffer& buffer) {
    std::wstring text(kTextChars, L'\0');
    buffer.read(kTextOffset, text.data(), kTextChars * sizeof(wchar_t));
    text.resize(std::wcslen(text.c_str()));
    return narrow(text);
}

}  // namespace

// ---- Element

bool Element::exists() const { return IsWindow(handle_) != FALSE; }

LRESULT Element::send(UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(handle_, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result)) {
        throw Error(describe(handle_) + " does not answer message " + std::to_string(message));
    }
    return static_cast<LRESULT>(result);
}

std::string Element::text() const {
    const auto length = static_cast<std::size_t>(send(WM_GETTEXTLENGTH));
    std::wstring buffer(length + 1, L'\0');
    const auto copied = static_cast<std::size_t>(
        send(WM_GETTEXT, static_cast<WPARAM>(buffer.size()), reinterpret_cast<LPARAM>(buffer.data())));
    buffer.resize(std::min(copied, length));
    return narrow(buffer);
}

std::string Element::className() const {
    wchar_t name[256];  // class names are limited to 256 characters
    const int length = GetClassNameW(handle_, name, static_cast<int>(std::size(name)));
    return narrow(std::wstring_view(name, static_cast<std::size_t>(std::max(length, 0))));
}

int Element::id() const { return GetDlgCtrlID(handle_); }

bool Element::isVisible() const { return IsWindowVisible(handle_) != FALSE; }

bool Element::isEnabled() const {
    for (HWND h = handle_; h != nullptr; h = GetParent(h)) {
        if (!IsWindowEnabled(h)) return false;
        if ((GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) == 0) break;
    }
    return exists();
}

RECT Element::rect() const {
    beDpiAware();
    RECT r{};
    if (!GetWindowRect(handle_, &r)) throw Error(describe(handle_) + " has no rectangle");
    return r;
}

void Element::hover() const { moveMouseTo(centreOf(rect())); }

void Element::clickWithMouse() const { clickMouseAt(centreOf(rect())); }

bool Element::waitGone(std::chrono::milliseconds timeout) const {
    return poll([&] { return !exists(); }, timeout);
}

bool Element::waitHidden(std::chrono::milliseconds timeout) const {
    return poll([&] { return exists() && !isVisible(); }, timeout);
}

bool Element::waitShown(std::chrono::milliseconds timeout) const {
    return poll([&] { return isVisible(); }, timeout);
}

bool Element::waitText(std::string_view expected, std::chrono::milliseconds timeout) const {
    return poll([&] { return exists() && text() == expected; }, timeout);
}

// ---- Control

void Control::click() const { PostMessageW(handle(), BM_CLICK, 0, 0); }

// ---- ListBox

// ---- ListView

int ListView::rowCount() const { return static_cast<int>(send(LVM_GETITEMCOUNT)); }

int ListView::columnCount() const {
    const Element header(reinterpret_cast<HWND>(send(LVM_GETHEADER)));
    return static_cast<int>(header.send(HDM_GETITEMCOUNT));
}

std::string ListView::header(int column) const {
    const RemoteBuffer buffer(handle(), kTextOffset + kTextChars * sizeof(wchar_t));
    LVCOLUMNW record{};
    record.mask = LVCF_TEXT;
    record.pszText = buffer.at<wchar_t>(kTextOffset);
    record.cchTextMax = static_cast<int>(kTextChars);
    buffer.write(0, &record, sizeof record);
    if (!send(LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(buffer.at<char>(0))))
        throw Error("no column " + std::to_string(column));
    return remoteText(buffer);
}

namespace {

// One cell's text through a buffer the caller keeps for as many cells as it reads.
std::string cellThrough(const ListView& list, const RemoteBuffer& buffer, int row, int column) {
    const wchar_t none = L'\0';
    buffer.write(kTextOffset, &none, sizeof none);
    LVITEMW record{};
    record.iSubItem = column;
    record.pszText = buffer.at<wchar_t>(kTextOffset);
    record.cchTextMax = static_cast<int>(kTextChars);
    buffer.write(0, &record, sizeof record);
    list.send(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.at<char>(0)));
    return remoteText(buffer);
}

}  // namespace

std::string ListView::cell(int row, int column) const {
    const RemoteBuffer buffer(handle(), kTextOffset + kTextChars * sizeof(wchar_t));
    return cellThrough(*this, buffer, row, column);
}

std::vector<std::vector<std::string>> ListView::rows() const {
    const RemoteBuffer buffer(handle(), kTextOffset + kTextChars * sizeof(wchar_t));
    const int columns = columnCount();
    std::vector<std::vector<std::string>> all(static_cast<std::size_t>(rowCount()));
    for (std::size_t row = 0; row < all.size(); ++row)
        for (int column = 0; column < columns; ++column)
            all[row].push_back(cellThrough(*this, buffer, static_cast<int>(row), column));
    return all;
}

void ListView::clickHeader(int column) const {
    const HWND header = reinterpret_cast<HWND>(send(LVM_GETHEADER));
    const RemoteBuffer buffer(header, sizeof(RECT));
    if (!Element(header).send(HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(buffer.at<char>(0))))
        throw Error("no header for column " + std::to_string(column));
    RECT place{};
    buffer.read(0, &place, sizeof place);
    MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&place), 2);
    clickMouseAt(centreOf(place));
}

int ListBox::itemCount() const { return static_cast<int>(send(LB_GETCOUNT)); }

std::string ListBox::itemText(int index) const {
    const LRESULT length = send(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length == LB_ERR) throw Error(describe(handle()) + " has no item " + std::to_string(index));
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, length)));
    return narrow(buffer);
}

LRESULT ListBox::itemData(int index) const { return send(LB_GETITEMDATA, static_cast<WPARAM>(index)); }

int ListBox::selectedIndex() const { return static_cast<int>(send(LB_GETCURSEL)); }

void ListBox::select(int index) const {
    if (send(LB_SETCURSEL, static_cast<WPARAM>(index)) == LB_ERR && index != -1) {
        throw Error(describe(handle()) + " has no item " + std::to_string(index));
    }
    PostMessageW(GetParent(handle()), WM_COMMAND, MAKEWPARAM(id(), LBN_SELCHANGE), reinterpret_cast<LPARAM>(handle()));
}

RECT ListBox::itemRect(int index) const {
    beDpiAware();
    RECT r{};
    if (send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == LB_ERR) {
        throw Error(describe(handle()) + " has no item " + std::to_string(index));
    }
    MapWindowPoints(handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// ---- TabControl

int TabControl::count() const { return static_cast<int>(send(TCM_GETITEMCOUNT)); }

int TabControl::selectedIndex() const { return static_cast<int>(send(TCM_GETCURSEL)); }

void TabControl::select(int index) const { PostMessageW(handle(), TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0); }

// ---- Window

std::string Window::title() const {
    std::wstring buffer(256, L'\0');
    for (;;) {
        const int length = InternalGetWindowText(handle(), buffer.data(), static_cast<int>(buffer.size()));
        if (static_cast<std::size_t>(length) + 1 < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(std::max(length, 0)));
            return narrow(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void Window::close() const { PostMessageW(handle(), WM_CLOSE, 0, 0); }

std::vector<Control> Window::controls() const {
    std::vector<HWND> handles;
    EnumChildWindows(handle(), collectWindow, reinterpret_cast<LPARAM>(&handles));
    return {handles.begin(), handles.end()};
}

std::optional<Control> Window::findControl(std::string_view className, std::string_view caption) const {
    for (const Control& c : controls()) {
        if (sameClassName(c.className(), className) && c.text() == caption) return c;
    }
    return std::nullopt;
}

Control Window::control(std::string_view className, std::string_view caption,
                        std::chrono::milliseconds timeout) const {
    if (auto found = pollFor([&] { return findControl(className, caption); }, timeout)) return *found;
    throw Error("no " + std::string(className) + " \"" + std::string(caption) + "\" in \"" + title() + "\"");
}

Control Window::controlById(int id, std::chrono::milliseconds timeout) const {
    auto found = pollFor([&]() -> std::optional<Control> {
        for (const Control& c : controls()) {
            if (c.id() == id) return c;
        }
        return std::nullopt;
    }, timeout);
    if (found) return *found;
    throw Error("no control with id " + std::to_string(id) + " in \"" + title() + "\"");
}

Control Window::controlOfClass(std::string_view className, std::size_t index,
                               std::chrono::milliseconds timeout) const {
    auto found = pollFor([&]() -> std::optional<Control> {
        std::size_t seen = 0;
        for (const Control& c : controls()) {
            if (sameClassName(c.className(), className) && seen++ == index) return c;
        }
        return std::nullopt;
    }, timeout);
    if (found) return *found;
    throw Error("no " + std::string(className) + " number " + std::to_string(index) + " in \"" + title() + "\"");
}

// ---- finding top-level windows

std::vector<Window> topLevelWindows(DWORD processId) {
    std::vector<HWND> handles;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&handles));
    std::vector<Window> windows;
    for (HWND h : handles) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner == processId) windows.emplace_back(h);
    }
    return windows;
}

namespace {

template <typename Matches>
Window waitForTopLevel(DWORD processId, std::chrono::milliseconds timeout, Matches matches,
                       const std::string& what) {
    auto found = pollFor([&]() -> std::optional<Window> {
        for (const Window& w : topLevelWindows(processId)) {
            if (w.isVisible() && matches(w.title())) return w;
        }
        return std::nullopt;
    }, timeout);
    if (found) return *found;
    throw Error("no window " + what + " of process " + std::to_string(processId) + " appeared within " +
                std::to_string(timeout.count()) + " ms");
}

}  // namespace

Window waitForWindow(std::string_view title, DWORD processId, std::chrono::milliseconds timeout) {
    return waitForTopLevel(processId, timeout, [&](const std::string& t) { return t == title; },
                           "titled \"" + std::string(title) + "\"");
}

Window waitForWindowStartingWith(std::string_view prefix, DWORD processId, std::chrono::milliseconds timeout) {
    return waitForTopLevel(processId, timeout, [&](const std::string& t) { return t.starts_with(prefix); },
                           "with a title starting \"" + std::string(prefix) + "\"");
}

}  // namespace e2e
