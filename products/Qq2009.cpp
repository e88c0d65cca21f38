#include "products/Qq2009.h"

#include "base/PathText.h"

#include <string_view>
#include <vector>

namespace sorvex {

namespace {

constexpr std::string_view kCommonShellFolders =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr std::string_view kUserShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr std::string_view kMusicKey = "SOFTWARE\\Tencent\\QQMusic";
constexpr std::string_view kUserDataSettings = "Tencent\\QQ\\UserDataInfo.ini";  // below the all-users documents
constexpr std::string_view kSection = "UserDataSet";

// Where a category's folders lie.
enum class BaseKind {
    AppData,               // the application-data folder
    UserData,              // the user-data folder
    EachAccount,           // every account folder below the user-data folder
    EachAccountInAppData,  // the application-data folder's "Tencent\Users\<number>" of every account
    MusicCache,            // the folder QQ Music's settings name, as they name it
};

struct Category {
    CategoryText text;
    BaseKind base;
    std::vector<std::string_view> folders;    // emptied in turn below every base
    std::vector<std::string_view> keptFiles;  // spared by each of its sweeps
};

// In checklist order, which is the sweep's.
const std::vector<Category> kCategories = {
    {{"广告文件", true,
      "QQ的聊天窗口会有一些广告，这个选项可以清理这些广告图片。【推荐清理】"},
     BaseKind::AppData, {"Tencent\\QQ\\Misc\\com.tencent.advertisement"}, {}},
    {{"好友的超级QQ形象图片", false,
      "用智能手机登陆QQ的好友QQShow~"},
     BaseKind::UserData, {"All Users\\QQ\\Misc\\com.tencent.wireless"}, {}},
    {{"QQ秀缓存文件", true,
      "自己或者好友的QQ秀缓存图片。【推荐清理】"},
     BaseKind::UserData, {"All Users\\QQ\\Misc\\com.tencent.qqshow"}, {}},
    {{"QQ日志文件", true,
      "QQ目录下所产生的日志文件！【推荐清理】"},
     BaseKind::AppData, {"Tencent\\Logs"}, {}},
    {{"QQ登陆图片", true,
      "在QQ的登陆界面中，上方有一部分会根据节日或者重大事件做出更新的图片，这些图片留着也没啥用。【推荐清理】"},
     BaseKind::AppData, {"Tencent\\QQ\\Temp\\LoginLogo"}, {"LoginLogo.dat"}},
    {{"接收到的图片", false,
      "注意：这个项目会清理掉您的好友发送给你的图片，存放这些图片的原因是：当您查看聊天记录的时候，可以看到相应的图片，如果删除了，聊天记录中的图片也就看不到了。但该项目所产生的文件数量非常巨大，如果无必要保留的推荐删除。"},
     BaseKind::EachAccount, {"Image"}, {}},
    {{"魔法表情临时文件", true,
      "不用我说了吧，好友发送过来的魔法表情的缓存文件。【推荐清理】"},
     BaseKind::UserData, {"All Users\\QQ\\Misc\\com.tencent.winks\\Winks"}, {}},
    {{"腾讯系列软件升级安装包", true,
      "腾讯升级工具所下载的腾讯旗下一些产品的安装包。【推荐清理】"},
     BaseKind::AppData, {"Tencent\\QQ\\Temp\\Setup", "Tencent\\DeskUpdate\\Update", "Tencent\\QQ\\AuTemp"}, {}},
    {{"QQ音乐缓存数据", true,
      "QQ音乐所下载的临时文件，有着非常大的空间占用比。【推荐清理】"},
     BaseKind::MusicCache, {""}, {}},
    {{"QQ宠物炫临时文件", true,
      "好友发送过来的QQ宠物炫的缓存文件。【推荐清理】"},
     BaseKind::UserData, {"All Users\\QQ\\Misc\\com.tencent.qqpet"}, {}},
    {{"QQ炫铃缓存文件", true,
      "QQ炫铃缓存文件——“猪头们，我来了！~”。【推荐清理】"},
     BaseKind::UserData, {"All Users\\QQ\\Misc\\com.tencent.qqring"}, {}},
    {{"其他可删除文件", true,
      "其他一些不知道是什么作用但是删除后无害的文件。文件数量众多，但是占用空间比较少。【推荐清理】"},
     BaseKind::EachAccountInAppData, {"\\QQ\\WinTemp\\"}, {}},
};

// What the bases of a sweep are built from.
struct Places {
    const std::string& appData;
    const std::string& userData;
    const std::vector<std::string>& accounts;
};

// One product folder read from the environment, settings or registry, and the path below it
// that leads to a category's folders.
struct Base {
    std::string folder;
    std::string below;
};

std::vector<Base> Bases(Registry& registry, BaseKind kind, const Places& places) {
    switch (kind) {
    case BaseKind::AppData:
        return {{places.appData, ""}};
    case BaseKind::UserData:
        return {{places.userData, ""}};
    case BaseKind::EachAccount: {
        std::vector<Base> bases;
        for (const std::string& account : places.accounts)
            bases.push_back({places.userData, account.substr(places.userData.size())});
        return bases;
    }
    case BaseKind::EachAccountInAppData: {
        std::vector<Base> bases;
        for (const std::string& account : places.accounts)
            bases.push_back({places.appData, "Tencent\\Users\\" + Qq2009AccountNumber(account)});
        return bases;
    }
    case BaseKind::MusicCache: {
        // Read only when its item is ticked; passed on as read, untrimmed.
        std::string cache = ReadRegistryText(registry, {RegistryRoot::LocalMachine, kMusicKey, "SaveCachePath"});
        if (Trim(cache).empty()) return {};
        return {{cache, ""}};
    }
    }
    return {};
}

}  // namespace

const InstalledProduct& Qq2009Product() {
    static const InstalledProduct product{
        .name = "QQ2009",
        .categories = TextsOf(std::span(kCategories)),
        // The text is kept exactly as the registry holds it, empty when the key or value is missing.
        .installation = {RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install"},
        .validation = {"\\Bin", "\\Bin\\QQ.exe",
                       "所选择的目录下必须有Bin\\QQ.exe程序，请先选择一个有效的QQ2009程序所在的路径！\r\n"
                       "比如：D:\\Program Files\\Tencent\\QQ2009\\"},
        .program = kQq2009Program,
    };
    return product;
}

std::string Qq2009AppDataFolder(Settings& settings) { return AddPathSlash(settings.environment("APPDATA")); }

std::optional<std::string> FindQq2009UserDataFolder(Services& sys, std::string_view installFolder) {
    const std::string commonDocuments =
        ReadRegistryText(sys, {RegistryRoot::LocalMachine, kCommonShellFolders, "Common Documents"});
    const std::string personal = ReadRegistryText(sys, {RegistryRoot::CurrentUser, kUserShellFolders, "Personal"});
    // A blank documents folder names no INI file; a relative one would be looked for elsewhere.
    const std::string documents = AddPathSlash(commonDocuments);
    if (!IsAbsolutePath(documents)) return std::nullopt;
    const std::string ini = documents + std::string(kUserDataSettings);
    const std::string installUsers = AddPathSlash(installFolder) + "Users\\";
    switch (sys.iniInteger(ini, kSection, "UserDataSavePathType", 0)) {
    case 0:
        return installUsers;
    case 1: {
        const std::string tencentFiles = AddPathSlash(personal) + "Tencent Files\\";
        if (IsExistingFolder(sys, tencentFiles)) return tencentFiles;
        if (IsExistingFolder(sys, installUsers)) return installUsers;
        return std::nullopt;
    }
    case 2: {
        const std::string saved = AddPathSlash(sys.iniText(ini, kSection, "UserDataSavePath", ""));
        if (!IsExistingFolder(sys, saved) && IsExistingFolder(sys, installUsers)) return installUsers;
        return saved;
    }
    default:
        return std::nullopt;
    }
}

LocatedQq2009 LocateQq2009(Services& sys) {
    LocatedQq2009 located;
    Place installation = LocateInstallation(sys, Qq2009Product());
    located.installation = installation.path;
    located.folders = {Qq2009AppDataFolder(sys), FindQq2009UserDataFolder(sys, located.installation).value_or("")};
    located.places.push_back(std::move(installation));
    located.places.push_back({"userData", located.folders.userData,
                              FoundBy::SettingsFile("Common Documents\\" + std::string(kUserDataSettings), kSection,
                                                    "UserDataSavePathType")});
    located.places.push_back({"appData", located.folders.appData, FoundBy::Environment("APPDATA")});
    return located;
}

std::string Qq2009AccountNumber(std::string_view accountFolder) {
    if (!accountFolder.empty()) accountFolder.remove_suffix(1);
    const std::size_t slash = accountFolder.rfind('\\');
    return std::string(slash == std::string_view::npos ? accountFolder : accountFolder.substr(slash + 1));
}

void SweepQq2009(SweepRun& run, Registry& registry, const Qq2009Folders& folders, const IsTicked& ticked) {
    const std::vector<std::string> accounts = AccountFolders(run.walk().files, folders.userData);
    const Places places{folders.appData, folders.userData, accounts};
    for (std::size_t index = 0; index < kCategories.size(); ++index) {
        const int category = static_cast<int>(index);
        if (!ticked(category)) continue;
        const Category& row = kCategories[index];
        const KeepRules keep = KeepRules::Named(row.keptFiles);
        for (const Base& base : Bases(registry, row.base, places)) {
            // Without APPDATA its folders would be swept below the working folder.
            if (!IsAbsolutePath(base.folder)) continue;
            for (std::string_view folder : row.folders)
                run.clearFolderBelow(base.folder, base.below + std::string(folder), false, keep, category);
        }
    }
}

}  // namespace sorvex
