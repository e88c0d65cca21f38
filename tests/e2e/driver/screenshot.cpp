#include "driver/screenshot.h"

#include "driver/mouse.h"
#include "driver/png_writer.h"
#include "driver/text.h"
#include "driver/unique_handle.h"
#include "win32/GdiSelection.h"
#include "win32/WideBuffer.h"

#include <filesystem>
#include <fstream>

namespace e2e {

namespace {

class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    ~ScreenDc() {
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// The screen's pixels inside the rectangle, as tight RGB rows, top row first.
std::vector<std::uint8_t> capture(const RECT& r) {
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    ScreenDc screen;
    UniqueDc memory(CreateCompatibleDC(screen.get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!screen.get() || !memory || !bitmap) throw Error("cannot read the screen");
    BOOL copied = FALSE;
    {
        const win32::GdiSelection selectedBitmap(memory.get(), bitmap.get());
        copied = BitBlt(memory.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY);
        GdiFlush();
    }
    if (!copied) throw Error("cannot copy the screen");

    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const auto* source = static_cast<const std::uint8_t*>(bits);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = source + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* bgr = row + static_cast<std::size_t>(x) * 3;
            rgb.insert(rgb.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    return rgb;
}

std::wstring moduleFolder() {
    const std::wstring path = win32::ModuleFileName();
    return path.substr(0, path.find_last_of(L"\\/"));
}

// Has the window repainted and gives the rectangle to capture, frame included.
RECT repaint(const Element& window) {
    beDpiAware();
    // A window that has just appeared may not have painted yet. Painting it now, frame and
    // children, is a message round trip to the program: ask first whether it answers at all, so
    // a program that hangs fails the screenshot instead of holding the test forever.
    window.send(WM_NULL);
    RedrawWindow(window.handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const RECT r = window.rect();
    if (r.right <= r.left || r.bottom <= r.top) throw Error("the window has no area to capture");
    return r;
}

void writePng(const RECT& r, const std::vector<std::uint8_t>& pixels, const std::string& pngPath) {
    const std::vector<std::uint8_t> png = encodePng(static_cast<std::uint32_t>(r.right - r.left),
                                                    static_cast<std::uint32_t>(r.bottom - r.top), pixels);
    const std::filesystem::path path(widen(pngPath));
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file.flush()) throw Error("cannot write " + pngPath);
}

}  // namespace

void saveScreenshot(const Element& window, const std::string& pngPath) {
    const RECT r = repaint(window);
    // Another process paints at its own pace: a capture taken mid-repaint misses a control or a
    // frame, so take the picture once two captures in a row agree.
    std::vector<std::uint8_t> pixels = capture(r);
    poll([&] {
        std::vector<std::uint8_t> again = capture(r);
        const bool settled = again == pixels;
        pixels = std::move(again);
        return settled;
    }, std::chrono::seconds(3));
    writePng(r, pixels, pngPath);
}

void saveScreenshotNow(const Element& window, const std::string& pngPath) {
    const RECT r = repaint(window);
    writePng(r, capture(r), pngPath);
}

std::string screenshotPath(std::string_view name) {
    std::wstring folder(32768, L'\0');  // the longest an environment value can be
    const DWORD length = GetEnvironmentVariableW(L"SORVEX_SCREENSHOT_DIR", folder.data(),
                                                 static_cast<DWORD>(folder.size()));
    folder.resize(length < folder.size() ? length : 0);
    if (folder.empty()) folder = moduleFolder() + L"\\screenshots";
    return narrow(folder) + "\\" + std::string(name) + ".png";
}

}  // namespace e2e
