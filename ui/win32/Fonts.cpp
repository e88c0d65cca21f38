/*
 * Creates GDI fonts on demand and keeps each one for later requests with the same face and DPI.
 * The cache entry owns the handle, so what get() returns is borrowed and must not be deleted by
 * the caller.
 */
#include "ui/win32/Fonts.h"

#include "ui/win32/Dpi.h"
#include "win32/Utf16.h"

namespace ui::win32 {

namespace {

// The colour is drawn with, not part of, the GDI font.
bool SameFace(const ui::Font& a, const ui::Font& b) {
    return a.name == b.name && a.height == b.height && a.charset == b.charset && a.underline == b.underline;
}

::win32::UniqueHfont MakeFont(const ui::Font& font, UINT dpi) {
    const std::wstring face = ::win32::Widen(font.name);
    // Scaling keeps the sign of the height, which CreateFontW reads as a character height when
    // negative and a cell height when positive.
    return ::win32::UniqueHfont(CreateFontW(Scale(font.height, dpi), 0, 0, 0, FW_NORMAL, FALSE, font.underline ? TRUE : FALSE,
                                   FALSE, static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

}  // namespace

HFONT FontCache::get(const ui::Font& font, UINT dpi) {
    for (const Entry& entry : entries_)
        if (entry.dpi == dpi && SameFace(entry.font, font)) return entry.handle.get();
    entries_.push_back({font, dpi, MakeFont(font, dpi)});
    return entries_.back().handle.get();
}

}  // namespace ui::win32
