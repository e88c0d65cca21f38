#pragma once
// Our small form library. A control is plain state (bounds, caption, enabled, visible ...) plus
// events. Without a peer it is a complete in-memory control that tests click and read; with a
// peer (ui/win32/) every change of state is mirrored into a real window, and the peer turns user
// input back into the same calls the tests make. The window code above runs unchanged both ways.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Form;

// Positions and sizes are pixels at 96 dpi; the Win32 face scales them by the window's DPI.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// 0x00BBGGRR, or a system colour: SystemColor bit plus the COLOR_ index.
using Color = std::uint32_t;
inline constexpr Color kSystemColorBit = 0x80000000u;
constexpr Color SystemColor(int index) { return kSystemColorBit | static_cast<Color>(index); }
inline constexpr Color kButtonFace = SystemColor(15);
inline constexpr Color kButtonShadow = SystemColor(16);
inline constexpr Color kWindowText = SystemColor(8);
inline constexpr Color kWindowBackground = SystemColor(5);
inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kGreen = 0x008000;
inline constexpr Color kBlue = 0xFF0000;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

// How far apart two plain colours read, from 1 (the same) to 21 (black on white), as the web's
// accessibility guidelines measure it; text needs 4.5 to be read with ease.
double ContrastRatio(Color a, Color b);
inline constexpr double kReadableContrast = 4.5;

struct Font {
    std::string name = "Tahoma";
    int height = -11;  // pixels at 96 dpi; negative: character height without internal leading
    int charset = 1;   // DEFAULT_CHARSET; 134 is GB2312
    Color color = kWindowText;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Cursor { Default, HandPoint };

// What a user moved the focus or the selection with.
enum class Input { Pointer, Keyboard };

// The letter Alt presses for a caption: the one after its single '&' ("推荐(&G)", "开始清理(&Go)"),
// in upper case; 0 for a caption without one ("&&" is a plain '&').
char MnemonicOf(std::string_view caption);

enum class Kind {
    Form,
    Button,
    OwnerDrawButton,
    Label,
    Edit,
    Memo,
    GroupBox,
    Panel,
    Bevel,
    Shape,
    Image,
    CheckListBox,
    ProgressBar,
    TabControl,
    TabPage,
    Chart,
    ListView,
};

// What changed, so a peer updates only that.
enum class Aspect {
    Caption,
    Enabled,
    Visible,
    Bounds,
    FontStyle,
    Coloring,
    MouseCursor,
    Hint,
    ZOrder,
    Style,      // kind-specific settings (word wrap, read-only, bevel shape ...)
    Items,      // list items or memo lines replaced
    ItemAdded,  // one memo line appended
    Checks,
    Selection,
    Position,   // progress bar position or range
    ActivePage,
    Bars,
    Columns,
    Focus,       // the control was given the keyboard focus by the program
    Accessible,  // what a screen reader is told of it changed
};

using Event = std::function<void()>;

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void changed(Aspect aspect) = 0;
};

class Control {
public:
    Control(Kind kind, std::string name);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    Control* parent() const { return parent_; }
    const std::vector<Control*>& children() const { return children_; }
    Form* form();

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Enabled or shown together with every parent: what a user can reach.
    bool usable() const;
    bool showing() const;
    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds);
    int tabOrder() const { return tabOrder_; }
    const Font& font() const { return font_; }
    void setFont(Font font);
    Color color() const { return color_; }
    void setColor(Color color);
    Cursor cursor() const { return cursor_; }
    void setCursor(Cursor cursor);
    // Tooltip text, shown when the form has hints enabled.
    const std::string& hint() const { return hint_; }
    void setHint(std::string hint);
    // Moves the control above its siblings.
    void bringToFront();
    // What a screen reader calls the control; empty: the system's own name (its caption).
    virtual std::string accessibleName() const { return accessibleName_; }
    void setAccessibleName(std::string name);

    // Whether the control holds its form's keyboard focus.
    bool focused();
    // Gives it the keyboard focus, as the program does (or a mnemonic, with Input::Keyboard);
    // raises no event.
    void setFocus(Input input = Input::Pointer);
    // Whether the pointer is over it, as the last mouseEnter or mouseLeave said.
    bool pointerInside() const { return pointerInside_; }

    Event onClick;
    Event onMouseEnter;
    Event onMouseLeave;
    Event onFocusEnter;
    Event onFocusLeave;

    // What a user does; the Win32 peer calls these too. A click on a control that is disabled
    // or hidden (itself or a parent) does nothing.
    void click();
    void mouseEnter();
    void mouseLeave();
    // The keyboard focus came to the control, by the pointer or by a key (Tab, an arrow, Alt+letter).
    void focusEnter(Input input);
    void focusLeave();

    ControlPeer* peer() const { return peer_.get(); }
    void setPeer(std::unique_ptr<ControlPeer> peer);

protected:
    void changed(Aspect aspect);
    // Runs an event as a handler of this control's form: exceptions are reported, never thrown.
    void fire(const Event& event);

private:
    friend class Form;
    Kind kind_;
    std::string name_;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    Rect bounds_;
    int tabOrder_ = -1;
    Font font_;
    Color color_ = kButtonFace;
    Cursor cursor_ = Cursor::Default;
    std::string hint_;
    std::string accessibleName_;
    bool pointerInside_ = false;
    std::unique_ptr<ControlPeer> peer_;
};

}  // namespace ui
