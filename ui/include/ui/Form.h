#pragma once
// A top-level window: its controls come from one declarative layout table (kind, name, parent,
// 96-dpi bounds, text, tab position) that the in-memory face and the Win32 face both read.

#include "ui/Control.h"
#include "ui/Controls.h"

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One control of a window, in stacking order (the first at the bottom). An empty parent is the
// window itself; a tab position of -1 means the control takes no part in tabbing.
struct LayoutRow {
    Kind kind;
    std::string_view name;
    std::string_view parent;
    Rect bounds;
    std::string_view text;
    int tabOrder = -1;
};

class Form;

// A timer owned by a form. Enabling an enabled timer does not restart its countdown.
class Timer {
public:
    Timer(Form& owner, int intervalMs);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    int interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    Event onTimer;

    // A tick: runs onTimer as a handler of the owner while the timer is enabled.
    void tick();
    // In-memory time: the milliseconds since the countdown started.
    int elapsed() const { return elapsed_; }

private:
    friend class Form;
    Form& owner_;
    int interval_;
    bool enabled_ = false;
    int elapsed_ = 0;
};

enum class BorderStyle { Single, Sizeable };
enum class Placement { ScreenCenter, MainFormCenter };

class FormPeer : public ControlPeer {
public:
    // Runs the window's modal loop until the form has closed.
    virtual void runModal() = 0;
    // The window's outer size (frame and title bar included), at 96 dpi.
    virtual Size outerSize() const = 0;
    virtual void timerChanged(Timer& timer) = 0;
};

// The face the forms are shown on: the Win32 one in the program, an in-memory one in the tests
// (tests/fakes/), whose forms have no native window.
class Platform {
public:
    virtual ~Platform() = default;
    // Gives the form and all its controls their native windows; null leaves the form in memory.
    virtual std::unique_ptr<FormPeer> realize(Form& form) = 0;
    // A form without a native window shown modally: it closes once this returns.
    virtual void runInMemory(Form& form) = 0;
    // An exception left a handler: tell the user in an error box, and the program goes on.
    virtual void reportError(Form& form, std::string_view message) = 0;
};

// What the forms of one program share, made by its entry point (or a test) and handed to every
// form it builds: the platform they are shown on, the main form and the forms alive.
class Application {
public:
    explicit Application(Platform& platform) : platform_(platform) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Platform& platform() const { return platform_; }
    // The main form: modal forms are centred on it; closing it ends the program.
    Form* mainForm() const { return mainForm_; }
    void setMainForm(Form* form) { mainForm_ = form; }
    // Every form alive, in the order they were built.
    const std::vector<Form*>& forms() const { return forms_; }

private:
    friend class Form;
    Platform& platform_;
    Form* mainForm_ = nullptr;
    std::vector<Form*> forms_;
};

class Form : public Control {
public:
    Form(Application& application, std::string name, Size clientSize, std::span<const LayoutRow> layout);
    ~Form() override;

    // The control of that name and kind; a mismatch is a programming error.
    template <typename T>
    T& control(std::string_view name) {
        if (auto* found = dynamic_cast<T*>(find(name))) return *found;
        throw std::logic_error("no control " + std::string(name) + " of that kind");
    }
    Control* find(std::string_view name);
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // The window's direct or a container's children in tab order.
    std::vector<Control*> tabOrder(const Control& container) const;
    // Every control Tab stops at, from the window's first to its last, each container (group box,
    // panel, page) entered where it stands in the order.
    std::vector<Control*> tabStops() const;

    // The control holding the keyboard focus; null when none does.
    Control* focused() const { return focused_; }
    // What the focus last came with.
    Input focusInput() const { return focusInput_; }
    // The user presses Alt and a letter. The one usable control with that mnemonic is pressed (a
    // button, which takes the focus) or, a label or a group, gives the focus to the next stop after
    // it; when several share the letter, the focus moves to the next of them after the focused
    // control and none is pressed, so a letter shown twice never starts what the other one does.
    // False when no control has the letter.
    bool pressMnemonic(char letter);

    Size clientSize() const { return clientSize_; }
    Size outerSize() const;
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    bool maximizeBox() const { return maximizeBox_; }
    void setMaximizeBox(bool on);
    Placement placement() const { return placement_; }
    void setPlacement(Placement placement);
    // WS_EX_APPWINDOW alone: the window gets its own taskbar button.
    bool appWindow() const { return appWindow_; }
    void setAppWindow(bool on);
    bool showHints() const { return showHints_; }
    void setShowHints(bool on);
    const std::vector<Timer*>& timers() const { return timers_; }

    Application& application() const { return application_; }

    void show();
    void hide();
    // Shows the form modally: every other shown and enabled form is disabled until it closes.
    void showModal();
    // Asked for during a handler, the close takes effect once that handler has returned.
    void close();
    bool closed() const { return closed_; }
    // True while one of this form's handlers runs.
    bool inHandler() const { return handlerDepth_ > 0; }

    // The user presses Escape: the cancel button is pressed.
    void pressEscape();
    // In-memory time passes: enabled timers tick as they fall due.
    void advanceTime(int ms);

    FormPeer* formPeer() const;
    void realize();

protected:
    // Called once, by the first show or showModal, when the whole window is built: where a window
    // reads what it shows (the registry, settings, the disk), so constructing one does no I/O.
    virtual void onCreated() {}

private:
    friend class Control;
    friend class Timer;
    void focusMoved(Control* control, Input input);
    // Without a native window, a focused control that can no longer be used hands the focus on, as
    // a window does.
    void keepFocusUsable();
    void dispatch(const Event& event);
    void finishClose();
    void createOnce();
    void addTimer(Timer* timer);
    void removeTimer(Timer* timer);

    Application& application_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Timer*> timers_;
    Size clientSize_;
    BorderStyle borderStyle_ = BorderStyle::Single;
    bool maximizeBox_ = false;
    Placement placement_ = Placement::ScreenCenter;
    bool appWindow_ = false;
    bool showHints_ = false;
    Control* focused_ = nullptr;
    Input focusInput_ = Input::Pointer;
    int handlerDepth_ = 0;
    bool closeRequested_ = false;
    bool closed_ = false;
    bool created_ = false;
};

}  // namespace ui
