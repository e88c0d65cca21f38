#pragma once
// QQLive's cache window, a view over QQLive (products/QqLive.h): finds QQLive and the cache folder
// its settings file names, logs what it finds in a read-only memo, and on request empties that
// folder, logging the number and size of the cache files before and after.

#include "cleaners/AppContext.h"
#include "platform/Services.h"
#include "products/QqLive.h"
#include "ui/Form.h"

#include <optional>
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

class QqLiveCacheWindow : public ui::Form {
public:
    QqLiveCacheWindow(Services& sys, AppContext& app);

    ui::GroupBox& infoGroup = control<ui::GroupBox>("infoGroup");
    ui::Memo& log = control<ui::Memo>("log");
    ui::GroupBox& descriptionGroup = control<ui::GroupBox>("descriptionGroup");
    ui::Label& descriptionLabel = control<ui::Label>("descriptionLabel");
    ui::Button& analyseButton = control<ui::Button>("analyseButton");
    ui::Button& closeButton = control<ui::Button>("closeButton");

    void onCreated() override;
    // The analysis, logged in the memo; true when it reached the cache folder.
    bool analyse();
    void onAnalyseClicked();
    void onCloseClicked();

    const LiveFindings& findings() const { return found_; }

private:
    struct FigureLabels {
        std::string_view count, bytes, kilobytes, megabytes;
    };

    bool findExecutable();
    bool findSettingsFile();
    bool readCacheSettings();
    void writeFigures(const FigureLabels& labels);
    void clean();

    Services& sys_;
    AppContext& app_;
    LiveFindings found_;
    // The measuring and the sweep pump messages, so a second click can arrive inside a run.
    bool running_ = false;
};

}  // namespace sorvex
