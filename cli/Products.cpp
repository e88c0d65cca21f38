#include "cli/Products.h"

#include "base/PathText.h"
#include "cleanup/RunningProduct.h"
#include "products/Qq2008.h"
#include "products/Qq2009.h"
#include "products/QqGame.h"
#include "products/QqLive.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace sorvex::cli {

namespace {

std::string FoundByName(FoundBy::Kind kind) {
    switch (kind) {
    case FoundBy::Kind::Registry: return "registry";
    case FoundBy::Kind::SettingsFile: return "settingsFile";
    case FoundBy::Kind::Environment: return "environment";
    }
    return "";
}

ProductPlace Reported(const Place& place) {
    return {place.role, place.path, FoundByName(place.foundBy.kind), place.foundBy.source};
}

std::vector<CategoryChoice> Choices(std::span<const CategoryText> categories) {
    std::vector<CategoryChoice> choices;
    for (const CategoryText& category : categories) choices.push_back({std::string(category.caption), category.recommended});
    return choices;
}

// A product's sweep below its installation folder.
using InstallationSweep = void (*)(SweepRun& run, std::string_view installation, const IsTicked& ticked);

// QQ2008 and QQ Game: one registry value names the folder that holds everything they sweep.
class InstallationProduct : public Product {
public:
    InstallationProduct(Services& sys, ProductId id, const InstalledProduct& product,
                        InstallationSweep installationSweep = nullptr)
        : sys_(sys), id_(id), product_(product), installationSweep_(installationSweep) {}

    ProductReport find() override {
        const Place installation = LocateInstallation(sys_, product_);
        installFolder_ = installation.path;
        return judged({installation});
    }

    std::vector<CategoryChoice> categories() const override { return Choices(product_.categories); }

    bool isRunning() override { return IsRunningFrom(sys_, sys_, installFolder_, product_.program.fileName); }
    std::string_view programName() const override { return product_.program.fileName; }

    void sweep(SweepRun& run, const IsTicked& chosen) override { installationSweep_(run, installFolder_, chosen); }

protected:
    // The report over `places`, found when the installation folder holds the product.
    ProductReport judged(const std::vector<Place>& places) const {
        ProductReport report{CommandLineName(id_), std::string(product_.name), false, {}, ""};
        for (const Place& place : places) report.places.push_back(Reported(place));
        report.found = HoldsInstallation(sys_, product_, installFolder_);
        if (!report.found) report.problem = "安装文件夹中没有 " + std::string(product_.validation.fileSuffix.substr(1));
        return report;
    }

    Services& sys_;
    ProductId id_;
    const InstalledProduct& product_;
    std::string installFolder_;  // as find() found it

private:
    InstallationSweep installationSweep_;
};

// QQ2009 keeps its caches in the user-data folder UserDataInfo.ini names and in APPDATA.
class Qq2009InCli final : public InstallationProduct {
public:
    explicit Qq2009InCli(Services& sys) : InstallationProduct(sys, ProductId::Qq2009, Qq2009Product()) {}

    ProductReport find() override {
        LocatedQq2009 located = LocateQq2009(sys_);
        installFolder_ = located.installation;
        folders_ = located.folders;
        ProductReport report = judged(located.places);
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
class QqLiveInCli final : public Product {
public:
    explicit QqLiveInCli(Services& sys) : sys_(sys) {}

    ProductReport find() override {
        located_ = LocateQqLive(sys_);
        ProductReport report{CommandLineName(ProductId::QqLive), "QQLive", false, {}, ""};
        for (const Place& place : located_.places) report.places.push_back(Reported(place));
        if (!IsExistingFile(sys_, located_.executable)) {
            report.problem = "注册表中没有 QQlive.exe 的位置";
        } else if (located_.settingsFile.empty()) {
            report.problem = "找不到 QQLive 的配置文件 user.ini";
        } else if (!IsExistingFolder(sys_, located_.cacheFolder)) {
            report.problem = "找不到 QQLive 的缓存文件夹";
        } else {
            report.found = true;
        }
        return report;
    }

    std::vector<CategoryChoice> categories() const override { return Choices(std::span(&kLiveCache, 1)); }

    bool isRunning() override {
        return IsRunningFrom(sys_, sys_, LiveInstallFolder(located_.executable), kQqLiveProgram.fileName);
    }
    std::string_view programName() const override { return kQqLiveProgram.fileName; }

    void sweep(SweepRun& run, const IsTicked& chosen) override {
        if (chosen(0)) SweepQqLiveCache(run, located_.cacheFolder);
    }

private:
    Services& sys_;
    LocatedQqLive located_;  // as find() found it
};

// Takes the word only if all of it is a number: "3" gives 3, while "3a", an empty word and a
// number too large for int give nothing. "-1" does come through as a number; the caller checks the
// range.
std::optional<int> CategoryNumber(std::string_view word) {
    int number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return number;
}

}  // namespace

std::unique_ptr<Product> OpenProduct(Services& sys, ProductId id) {
    switch (id) {
    case ProductId::Qq2008:
        return std::make_unique<InstallationProduct>(sys, id, Qq2008Product(), SweepQq2008);
    case ProductId::Qq2009:
        return std::make_unique<Qq2009InCli>(sys);
    case ProductId::QqGame:
        return std::make_unique<InstallationProduct>(sys, id, QqGameProduct(), SweepQqGame);
    case ProductId::QqLive:
        return std::make_unique<QqLiveInCli>(sys);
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
