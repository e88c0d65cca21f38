#pragma once
// QQLive's cache window: finds QQLive and the cache folder its settings file names, logs what it
// finds in a read-only memo, and on request empties that folder, logging the number and size of
// the cache files before and after.

#include "cleaners/AppContext.h"
#include "platform/Services.h"
#include "ui/Form.h"

#include <string>
#include <string_view>

namespace sorvex {

// What an analysis found; every opening of the window starts without them.
struct LiveFindings {
    std::string exePath;      // QQLive's executable, from the registry or picked by hand
    std::string iniPath;      // its user.ini; empty when that file was missing
    std::string cacheFolder;  // as the settings file writes it, no backslash added
    std::string cacheLimit;   // megabytes as text, "----" when the file gives none
};

class TQQliveCacheClearForm : public ui::Form {
public:
    TQQliveCacheClearForm(Services& sys, AppContext& app);

    ui::GroupBox& GroupBox1 = control<ui::GroupBox>("GroupBox1");
    ui::Memo& Memo1 = control<ui::Memo>("Memo1");
    ui::GroupBox& GroupBox2 = control<ui::GroupBox>("GroupBox2");
    ui::Label& Label1 = control<ui::Label>("Label1");
    ui::Button& Button1 = control<ui::Button>("Button1");
    ui::Button& Button2 = control<ui::Button>("Button2");

    void FormCreate();
    // The analysis, logged in the memo; true when it reached the cache folder.
    bool Showinfo();
    void Button1Click();
    void Button2Click();

    const LiveFindings& findings() const { return found_; }

private:
    struct FigureLabels {
        std::string_view count, bytes, kilobytes, megabytes;
    };

    bool FindExecutable();
    bool FindSettingsFile();
    bool ReadCacheSettings();
    void WriteFigures(const FigureLabels& labels);
    void Clean();

    Services& sys_;
    AppContext& app_;
    LiveFindings found_;
    // The measuring and the sweep pump messages, so a second click can arrive inside a run.
    bool running_ = false;
};

}  // namespace sorvex
