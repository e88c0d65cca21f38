#include "cli/Products.h"

#include "base/PathText.h"
#include "cleaners/AppContext.h"
#include "cleaners/ChecklistWindow.h"
#include "cleaners/Qq2008Cleaner.h"
#include "cleaners/Qq2009Cleaner.h"
#include "cleaners/QqGameCleaner.h"
#include "cleaners/QqLiveCacheWindow.h"
#include "cleaners/RunningProductPrompt.h"
#include "cleanup/RunningProduct.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace sorvex::cli {

namespace {

constexpr std::string_view kRegistry = "registry";
constexpr std::string_view kSettingsFile = "settingsFile";
constexpr std::string_view kEnvironment = "environment";

std::string RootName(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string RegistrySource(RegistryRoot root, std::string_view key, std::string_view value) {
    std::string path = RootName(root);
    if (!key.starts_with('\\')) path += '\\';
    return path + std::string(key) + "\\" + std::string(value);
}

bool IsExistingFolder(Services& sys, std::string_view path) { return IsAbsolutePath(path) && sys.folderExists(path); }
bool IsExistingFile(Services& sys, std::string_view path) { return IsAbsolutePath(path) && sys.fileExists(path); }

// A product's sweep below its installation folder.
using InstallationSweep = void (*)(SweepRun& run, std::string_view installation, const IsTicked& ticked);

// QQ2008, QQ2009 and QQ Game: their checklist window holds where they live and what they offer.
class ChecklistProduct : public Product {
public:
    ChecklistProduct(Services& sys, ProductId id, std::string name, std::unique_ptr<ChecklistWindow> window,
                     InstallationSweep installationSweep = nullptr)
        : sys_(sys), id_(id), name_(std::move(name)), window_(std::move(window)), installationSweep_(installationSweep) {}

    ProductReport find() override {
        ProductReport report{CommandLineName(id_), name_, false, {}, ""};
        const RegistryText& where = window_->profile().installation;
        report.places.push_back({"installation", window_->installFolder(), std::string(kRegistry),
                                 RegistrySource(where.root, where.key, where.value)});
        report.found = window_->hasValidInstallation();
        if (!report.found) {
            report.problem = "安装文件夹中没有 " +
                             std::string(window_->profile().validation.fileSuffix.substr(1));
        }
        return report;
    }

    std::vector<CategoryChoice> categories() const override {
        std::vector<CategoryChoice> choices;
        for (const ChecklistItem& item : window_->profile().items)
            choices.push_back({std::string(item.caption), item.recommended});
        return choices;
    }

    bool isRunning() override {
        return IsRunningFrom(sys_, sys_, window_->installFolder(), window_->profile().program.fileName);
    }
    std::string_view programName() const override { return window_->profile().program.fileName; }

    void sweep(SweepRun& run, const IsTicked& chosen) override {
        installationSweep_(run, window_->installFolder(), chosen);
    }

protected:
    Services& sys_;
    ProductId id_;
    std::string name_;
    std::unique_ptr<ChecklistWindow> window_;

private:
    InstallationSweep installationSweep_;
};

// QQ2009 keeps its caches in the user-data folder UserDataInfo.ini names and in APPDATA.
class Qq2009Product final : public ChecklistProduct {
public:
    Qq2009Product(Services& sys, AppContext& app)
        : ChecklistProduct(sys, ProductId::Qq2009, "QQ2009", std::make_unique<Qq2009Cleaner>(sys, app)) {}

    ProductReport find() override {
        ProductReport report = ChecklistProduct::find();
        const auto& window = static_cast<const Qq2009Cleaner&>(*window_);
        folders_ = {window.appDataFolder, FindQq2009UserDataFolder(sys_, window.installFolder()).value_or("")};
        report.places.push_back({"userData", folders_.userData, std::string(kSettingsFile),
                                 "Common Documents\\Tencent\\QQ\\UserDataInfo.ini [UserDataSet] UserDataSavePathType"});
        report.places.push_back({"appData", folders_.appData, std::string(kEnvironment), "APPDATA"});
        if (report.found && !IsExistingFolder(sys_, folders_.userData)) {
            report.found = false;
            report.problem = "找不到用户数据文件夹";
        }
        return report;
    }

    void sweep(SweepRun& run, const IsTicked& chosen) override { SweepQq2009(run, sys_, folders_, chosen); }

private:
    Qq2009Folders folders_;  // as find() found them
};

// QQLive: its executable from the registry, its cache folder from its settings file.
class QqLiveProduct final : public Product {
public:
    explicit QqLiveProduct(Services& sys) : sys_(sys) {}

    ProductReport find() override {
        ProductReport report{CommandLineName(ProductId::QqLive), "QQLive", false, {}, ""};
        exe_ = LiveExecutableFromRegistry(sys_).value_or("");
        const std::string& exe = exe_;
        const std::string settings = LiveSettingsFile(sys_);
        const bool haveSettings = IsExistingFile(sys_, settings);
        cache_ = haveSettings ? LiveCacheFolder(sys_, settings) : "";
        const std::string& cache = cache_;
        report.places.push_back({"executable", exe, std::string(kRegistry),
                                 RegistrySource(RegistryRoot::LocalMachine, kLiveKey, kLiveInstallValue)});
        report.places.push_back({"settingsFile", haveSettings ? settings : "", std::string(kEnvironment),
                                 "APPDATA\\" + std::string(kLiveSettingsBelowAppData)});
        report.places.push_back({"cache", cache, std::string(kSettingsFile), "user.ini [Cache] Directory"});
        if (!IsExistingFile(sys_, exe)) {
            report.problem = "注册表中没有 QQlive.exe 的位置";
        } else if (!haveSettings) {
            report.problem = "找不到 QQLive 的配置文件 user.ini";
        } else if (!IsExistingFolder(sys_, cache)) {
            report.problem = "找不到 QQLive 的缓存文件夹";
        } else {
            report.found = true;
        }
        return report;
    }

    // The window empties the one cache folder: one category, named as its description names it.
    std::vector<CategoryChoice> categories() const override { return {{"缓存文件", true}}; }

    bool isRunning() override {
        return IsRunningFrom(sys_, sys_, LiveInstallFolder(exe_), kQqLiveProgram.fileName);
    }
    std::string_view programName() const override { return kQqLiveProgram.fileName; }

    void sweep(SweepRun& run, const IsTicked& chosen) override {
        if (chosen(0)) SweepQqLiveCache(run, cache_);
    }

private:
    Services& sys_;
    std::string exe_;    // as find() found them
    std::string cache_;
};

std::optional<int> CategoryNumber(std::string_view word) {
    int number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return number;
}

}  // namespace

std::unique_ptr<Product> OpenProduct(Services& sys, AppContext& app, ProductId id) {
    switch (id) {
    case ProductId::Qq2008:
        return std::make_unique<ChecklistProduct>(sys, id, "QQ2008", std::make_unique<Qq2008Cleaner>(sys, app),
                                                  SweepQq2008);
    case ProductId::Qq2009:
        return std::make_unique<Qq2009Product>(sys, app);
    case ProductId::QqGame:
        return std::make_unique<ChecklistProduct>(sys, id, "QQ游戏大厅", std::make_unique<QqGameCleaner>(sys, app),
                                                  SweepQqGame);
    case ProductId::QqLive:
        return std::make_unique<QqLiveProduct>(sys);
    }
    return nullptr;
}

Choice ChosenCategories(const std::vector<CategoryChoice>& choices, const Request& request) {
    std::set<int> chosen;
    const int count = static_cast<int>(choices.size());
    for (int index = 0; index < count; ++index) {
        if (request.all || (request.recommended && choices[index].recommended)) chosen.insert(index);
    }
    for (const std::string& word : request.categories) {
        const auto byName = std::find_if(choices.begin(), choices.end(), [&](const CategoryChoice& choice) {
            return SameTextIgnoringCase(choice.name, Trim(word));
        });
        if (byName != choices.end()) {
            chosen.insert(static_cast<int>(byName - choices.begin()));
        } else if (const auto number = CategoryNumber(Trim(word)); number && *number >= 1 && *number <= count) {
            chosen.insert(*number - 1);
        } else {
            return {{}, word};
        }
    }
    return {{chosen.begin(), chosen.end()}, std::nullopt};
}

std::string UnknownCategoryText(const std::string& productName, const std::vector<CategoryChoice>& choices,
                                const std::string& word) {
    std::string names;
    for (std::size_t index = 0; index < choices.size(); ++index)
        names += "\n  " + std::to_string(index + 1) + " " + choices[index].name;
    return "没有这个清理项目：" + word + "。" + productName + " 的清理项目：" + names;
}

}  // namespace sorvex::cli
