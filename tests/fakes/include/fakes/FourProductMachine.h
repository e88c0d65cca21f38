#pragma once
// One machine that holds all four products, with sentinels beside each installation, in both
// documents folders, in the folder the program runs from, beside QQ Music's and QQLive's caches,
// and behind folder links inside a category, at a category and at an account folder; each file
// with the sweep that may take it. The "nothing outside" checks lay it natively (on the test
// provider) and under Wine (on the real platform), where only the system's own folders differ.
// Plain C++, so both builds share it.

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace sorvex::test {

enum class Product { None, Qq2008, Qq2009, QqGame, QqLive };

// Which sweep may take an entry: a category of one product's checklist (QQLive's cache is its
// category 0), or none.
struct Owner {
    Product product = Product::None;
    int category = -1;
};
inline constexpr Owner kOutside{};

inline Owner Of(Product product, int category) { return {product, category}; }

struct Laid {
    std::string path;
    Owner owner;
};

enum class LinkKind { InsideCategory, AtCategory, AtAccount };

struct Link {
    std::string path;
    std::string target;  // a folder outside every category, with sentinels in it
    LinkKind kind;
    Owner owner;  // the category it lies in (inside) or that it stands for (at)
};

// A file the products read their settings from, with its content.
struct SettingsFile {
    std::string path;
    std::string content;
};

enum class Hive { LocalMachine, CurrentUser };

struct RegistryValue {
    Hive hive;
    std::string key;
    std::string name;
    std::string value;
};

// The folders that differ between the machines the check runs on.
struct SystemFolders {
    std::string appData;
    std::string personal;         // the user's documents
    std::string commonDocuments;
    std::string startedFrom;      // the folder the program runs from
    std::string otherDrive;       // where the caches, QQLive and the link targets lie
};

class FourProductMachine {
public:
    explicit FourProductMachine(SystemFolders folders) : system(std::move(folders)) {}

    const SystemFolders system;
    const std::string programs = "C:\\Program Files";
    const std::string tencent = programs + "\\Tencent";
    const std::string games = programs + "\\腾讯游戏";
    const std::string qq2008 = tencent + "\\QQ2008";
    const std::string qq2009 = tencent + "\\QQ2009";
    const std::string userData = system.personal + "\\Tencent Files";  // UserDataSavePathType 1
    const std::string qqGame = games + "\\QQGAME";
    const std::string qqLive = system.otherDrive + "\\Program Files\\Tencent\\QQLive";
    const std::string musicCache = system.otherDrive + "\\MusicCache";
    const std::string liveCache = system.otherDrive + "\\QQLive\\Cache";
    const std::string precious = system.otherDrive + "\\Precious";

    // Every product file and sentinel, each with the sweep that may take it.
    std::vector<Laid> laid() const {
        std::vector<Laid> all;
        for (const auto& files : {qq2008Files(), qq2009Files(), qqGameFiles(), qqLiveFiles(), sentinels()})
            all.insert(all.end(), files.begin(), files.end());
        return all;
    }

    std::vector<Link> links() const {
        return {
            {qq2008 + "\\QQFileCache\\linked", precious + "\\InsideQQ2008", LinkKind::InsideCategory,
             Of(Product::Qq2008, 0)},
            {qq2008 + "\\12345\\QQPhoto", precious + "\\AtQQ2008", LinkKind::AtCategory, Of(Product::Qq2008, 12)},
            {qq2008 + "\\55555", precious + "\\Account2008", LinkKind::AtAccount, kOutside},
            {system.appData + "\\Tencent\\Logs\\linked", precious + "\\InsideQQ2009", LinkKind::InsideCategory,
             Of(Product::Qq2009, 3)},
            {userData + "\\All Users\\QQ\\Misc\\com.tencent.qqpet", precious + "\\AtQQ2009", LinkKind::AtCategory,
             Of(Product::Qq2009, 9)},
            {userData + "\\66666", precious + "\\Account2009", LinkKind::AtAccount, kOutside},
            {qqGame + "\\config\\Log\\linked", precious + "\\InsideQQGame", LinkKind::InsideCategory,
             Of(Product::QqGame, 2)},
            {qqGame + "\\Res\\GAShow", precious + "\\AtQQGame", LinkKind::AtCategory, Of(Product::QqGame, 3)},
            {liveCache + "\\linked", precious + "\\InsideQQLive", LinkKind::InsideCategory, Of(Product::QqLive, 0)},
        };
    }

    // What the link targets hold: names the categories sweep, so following a link would take them.
    static std::vector<std::string> LinkTargetFiles() {
        return {"junk.dat", "sub\\deep.dat", "female.gif", "CacheFolder\\junk.dat", "image\\group.jpg",
                "Image\\recv.jpg", "Temp\\temp.tmp"};
    }

    // Where QQ2009 keeps its users' data and where QQLive keeps its cache; both stay.
    std::vector<SettingsFile> settingsFiles() const {
        return {
            {system.commonDocuments + "\\Tencent\\QQ\\UserDataInfo.ini", "[UserDataSet]\r\nUserDataSavePathType=1\r\n"},
            {system.appData + "\\Tencent\\QQLive\\user.ini",
             "[Cache]\r\nDirectory=" + liveCache + "\r\nMaxUsingMB=2048\r\n"},
        };
    }

    // The four products' installers' records and QQ Music's cache.
    std::vector<RegistryValue> registrations() const {
        return {
            {Hive::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install", qq2008},
            {Hive::LocalMachine, "SOFTWARE\\Tencent\\QQ2009", "Install", qq2009},
            {Hive::LocalMachine, "SOFTWARE\\Tencent\\QQMusic", "SaveCachePath", musicCache},
            {Hive::CurrentUser, "Software\\Tencent\\QQGame\\SYS", "GameDirectory", qqGame},
            {Hive::LocalMachine, "SOFTWARE\\TENCENT\\QQlive", "install", qqLive},
        };
    }

private:
    // A category folder gets a file directly in it and one a level down.
    static void Category(std::vector<Laid>& laid, const std::string& folder, Owner owner) {
        laid.push_back({folder + "\\junk.dat", owner});
        laid.push_back({folder + "\\sub\\deep.dat", owner});
    }

    std::vector<Laid> qq2008Files() const {
        const Product p = Product::Qq2008;
        std::vector<Laid> laid = {
            {qq2008 + "\\QQ.exe", kOutside},
            {qq2008 + "\\QQlog.txt", kOutside},
            {qq2008 + "\\QQ.tlg", Of(p, 18)},
            {qq2008 + "\\QQlog.txl", Of(p, 18)},
            {qq2008 + "\\LoginLogo\\LogoInfo.dat", kOutside},
            {qq2008 + "\\LoginLogo\\2008\\LogoInfo.dat", kOutside},
            {qq2008 + "\\1234\\CacheFolder\\decoy.dat", kOutside},
            {qq2008 + "\\12345\\Msg.db", kOutside},
            // Beside the installation.
            {tencent + "\\QQ2008 Backup\\QQ.tlg", kOutside},
            {tencent + "\\QQ2008 Backup\\QQFileCache\\junk.dat", kOutside},
            {tencent + "\\notes.txt", kOutside},
        };
        const std::pair<const char*, int> shared[] = {
            {"QQFileCache", 0}, {"ad", 1}, {"Cache", 2}, {"QQTemp", 2}, {"QRingFiles", 3}, {"PaiPai", 7},
            {"LoginLogo", 8}, {"QQMagicFace", 9}, {"MagicFace", 9}, {"FlashShow", 10}, {"FlashShow2", 10},
            {"QQUpdateQzone", 15}, {"PetShow", 16}};
        for (const auto& [name, category] : shared) Category(laid, qq2008 + "\\" + name, Of(p, category));
        // QQPhoto (12) is a link.
        const std::pair<const char*, int> perAccount[] = {
            {"CacheFolder", 0}, {"HostAlertData2", 4}, {"CustomFaceRecv", 5}, {"FlashScene", 6}, {"QQSpaceFile", 11},
            {"Temp", 13}, {"SCreen", 13}, {"UserHead", 14}, {"image", 17}};
        for (const auto& [name, category] : perAccount) Category(laid, qq2008 + "\\12345\\" + name, Of(p, category));
        return laid;
    }

    std::vector<Laid> qq2009Files() const {
        const Product p = Product::Qq2009;
        const std::string roaming = system.appData + "\\Tencent";
        const std::string misc = userData + "\\All Users\\QQ\\Misc";
        std::vector<Laid> laid = {
            {qq2009 + "\\Bin\\QQ.exe", kOutside},
            {roaming + "\\QQ\\Misc\\Config.ini", kOutside},
            {roaming + "\\QQ\\Temp\\LoginLogo\\LoginLogo.dat", kOutside},
            {roaming + "\\QQ\\Temp\\LoginLogo\\2009\\LoginLogo.dat", kOutside},
            {roaming + "\\Users\\10001\\QQ\\Registry.db", kOutside},
            // The account folder 66666 is a link, so no account: its WinTemp is nobody's category.
            {roaming + "\\Users\\66666\\QQ\\WinTemp\\keep.tmp", kOutside},
            {userData + "\\10001\\Msg2.0.db", kOutside},
            {misc + "\\com.tencent.other\\other.dat", kOutside},
            // Beside the installation and beside QQ Music's cache.
            {tencent + "\\QQ2009.txt", kOutside},
            {system.otherDrive + "\\MusicCache.txt", kOutside},
            {system.otherDrive + "\\MusicCache Old\\song.tmp", kOutside},
        };
        Category(laid, roaming + "\\QQ\\Misc\\com.tencent.advertisement", Of(p, 0));
        Category(laid, misc + "\\com.tencent.wireless", Of(p, 1));
        Category(laid, misc + "\\com.tencent.qqshow", Of(p, 2));
        Category(laid, roaming + "\\Logs", Of(p, 3));
        Category(laid, roaming + "\\QQ\\Temp\\LoginLogo", Of(p, 4));
        Category(laid, userData + "\\10001\\Image", Of(p, 5));
        Category(laid, misc + "\\com.tencent.winks\\Winks", Of(p, 6));
        Category(laid, roaming + "\\QQ\\Temp\\Setup", Of(p, 7));
        Category(laid, roaming + "\\DeskUpdate\\Update", Of(p, 7));
        Category(laid, roaming + "\\QQ\\AuTemp", Of(p, 7));
        Category(laid, musicCache, Of(p, 8));
        // com.tencent.qqpet (9) is a link.
        Category(laid, misc + "\\com.tencent.qqring", Of(p, 10));
        Category(laid, roaming + "\\Users\\10001\\QQ\\WinTemp", Of(p, 11));
        return laid;
    }

    std::vector<Laid> qqGameFiles() const {
        const Product p = Product::QqGame;
        std::vector<Laid> laid = {
            {qqGame + "\\QQGame.exe", kOutside},
            {qqGame + "\\config\\QQGame.ini", kOutside},
            {qqGame + "\\GameShow\\script\\main.py", kOutside},
            {qqGame + "\\GameShow\\item\\BLUE14.mif", kOutside},
            {qqGame + "\\GameShow\\item\\10016\\护.mif", kOutside},
            {qqGame + "\\GameShow\\item\\Default\\default1.mif", kOutside},
            {qqGame + "\\GameShow\\item\\声音\\sound1.wav", kOutside},
            {qqGame + "\\GameShow\\script\\user\\defaultgg.py", kOutside},
            {qqGame + "\\GameShow\\script\\item\\browtemplate.py", kOutside},
            // Beside the installation.
            {games + "\\其他游戏\\Download\\game.exe", kOutside},
        };
        Category(laid, qqGame + "\\GameShow\\item", Of(p, 0));
        Category(laid, qqGame + "\\Download", Of(p, 1));
        Category(laid, qqGame + "\\config\\Log", Of(p, 2));
        Category(laid, qqGame + "\\GameShow\\script\\user", Of(p, 3));
        Category(laid, qqGame + "\\GameShow\\script\\item", Of(p, 3));
        // Res\GAShow (3) is a link.
        return laid;
    }

    std::vector<Laid> qqLiveFiles() const {
        std::vector<Laid> laid = {
            {qqLive + "\\QQlive.exe", kOutside},
            // Beside the cache.
            {system.otherDrive + "\\QQLive\\readme.txt", kOutside},
            {system.otherDrive + "\\QQLive\\Cache.bak\\block.dat", kOutside},
        };
        Category(laid, liveCache, Of(Product::QqLive, 0));
        laid.push_back({liveCache + "\\film1\\block1.dat", Of(Product::QqLive, 0)});
        return laid;
    }

    // What no window may touch: the folder the program runs from (with the names categories give,
    // as a sweep relative to it would find them), both documents folders.
    std::vector<Laid> sentinels() const {
        return {
            {system.startedFrom + "\\Sorvex.exe", kOutside},
            {system.startedFrom + "\\Sorvex.ini", kOutside},
            {system.startedFrom + "\\Tencent\\Logs\\relative.log", kOutside},
            {system.startedFrom + "\\QQFileCache\\relative.dat", kOutside},
            {system.startedFrom + "\\Tencent Files\\10001\\Image\\relative.jpg", kOutside},
            {system.personal + "\\My Photos\\photo.jpg", kOutside},
            {system.personal + "\\Tencent Files.txt", kOutside},
            {system.commonDocuments + "\\report.doc", kOutside},
            {system.commonDocuments + "\\Tencent\\QQ\\notes.txt", kOutside},
        };
    }
};

// Whether the run ticked the owner's category in the window under test.
inline bool IsTicked(const Owner& owner, Product window, const std::vector<bool>& ticked) {
    return owner.product == window && owner.category >= 0 &&
           static_cast<std::size_t>(owner.category) < ticked.size() && ticked[owner.category];
}

enum class Ticks { All, Recommended, None };

// Every window with the tick sets that matter: all, the recommended ones, none.
struct NothingOutsideCase {
    const char* name;
    Product window;
    Ticks ticks;
};

inline void PrintTo(const NothingOutsideCase& c, std::ostream* out) { *out << c.name; }

inline const std::vector<NothingOutsideCase> kNothingOutsideCases = {
    {"QQ2008All", Product::Qq2008, Ticks::All},
    {"QQ2008Recommended", Product::Qq2008, Ticks::Recommended},
    {"QQ2008None", Product::Qq2008, Ticks::None},
    {"QQ2009All", Product::Qq2009, Ticks::All},
    {"QQ2009Recommended", Product::Qq2009, Ticks::Recommended},
    {"QQ2009None", Product::Qq2009, Ticks::None},
    {"QQGameAll", Product::QqGame, Ticks::All},
    {"QQGameRecommended", Product::QqGame, Ticks::Recommended},
    {"QQGameNone", Product::QqGame, Ticks::None},
    {"QQLiveCache", Product::QqLive, Ticks::All},
};

}  // namespace sorvex::test
