#include "products/Qq2008.h"

#include "base/PathText.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace sorvex {

namespace {

// Where a category's folders lie: directly in the installation folder, or in every account folder.
enum class Base { Installation, EachAccount };

struct Folder {
    std::string_view name;
    bool remove = false;  // the folder goes as well, not only its contents
};

// Folders emptied in turn below one base; below each account all of them before the next account.
struct Step {
    Base base;
    std::vector<Folder> folders;
};

struct Category {
    CategoryText text;
    int turn;  // its place in the sweep's fixed order, which is not the checklist's
    std::vector<Step> steps;
    std::vector<std::string_view> keptFiles;          // spared by each of its sweeps
    std::vector<std::string_view> installationFiles;  // files deleted directly in the installation folder
};

constexpr Base Q = Base::Installation;
constexpr Base A = Base::EachAccount;
constexpr bool kAndRemove = true;

// In the checklist's order.
const std::vector<Category> kCategories = {
    {{"缓存文件", true,
      "这个选项没什么可以特别说明的，清理的位置是QQ目录下的QQFileCache文件夹中的内容 和 每个QQ号码文件夹下的CacheFolder文件夹。【推荐清理】"},
     0, {{Q, {{"QQFileCache"}}}, {A, {{"CacheFolder"}}}}, {}, {}},
    {{"广告文件", true,
      "QQ的聊天窗口会有一些广告，这个选项可以清理这些广告图片。【推荐清理】"},
     1, {{Q, {{"ad"}}}}, {}, {}},
    {{"临时文件", true,
      "这个选项没什么可以特别说明的，清理的位置是QQ目录下的Cache文件夹和QQTemp文件夹。【推荐清理】"},
     2, {{Q, {{"Cache"}, {"QQTemp"}}}}, {}, {}},
    {{"QQ炫铃缓存文件", true,
      "“猪头们，我来了”这类QQ炫铃的缓存文件。【推荐清理】"},
     3, {{Q, {{"QRingFiles"}}}}, {}, {}},
    {{"QQ订阅消息文件", true,
      "QQ订阅信息的一些缓存图片。【推荐清理】"},
     9, {{A, {{"HostAlertData2"}}}}, {}, {}},
    {{"好友发送的历史图片", false,
      "注意：这个项目会清理掉您的好友发送给你的图片，存放这些图片的原因是：当您查看聊天记录的时候，可以看到相应的图片，如果删除了，聊天记录中的图片也就看不到了。但该项目所产生的文件数量非常巨大，如果无必要保留的推荐删除。"},
     10, {{A, {{"CustomFaceRecv"}}}}, {}, {}},
    {{"QQ聊天场景文件", true,
      "QQ聊天场景。【推荐清理】"},
     6, {{A, {{"FlashScene"}}}}, {}, {}},
    {{"拍拍临时图片", true,
      "腾讯旗下拍拍网的物品图片缩略图。【推荐清理】"},
     14, {{Q, {{"PaiPai"}}}}, {}, {}},
    {{"登陆图片", true,
      "在QQ的登陆界面中，上方有一部分会根据节日或者重大事件做出更新的图片，这些图片留着也没啥用。【推荐清理】"},
     16, {{Q, {{"LoginLogo"}}}}, {"LogoInfo.dat"}, {}},
    {{"魔法表情缓存文件", true,
      "不用我说了吧，好友发送过来的魔法表情的缓存文件。【推荐清理】"},
     4, {{Q, {{"QQMagicFace"}, {"MagicFace"}}}}, {}, {}},
    {{"QQ秀缓存文件", true,
      "自己或者好友的QQ秀缓存图片。【推荐清理】"},
     5, {{Q, {{"FlashShow"}, {"FlashShow2"}}}}, {}, {}},
    {{"好友信息背景文件", false,
      "将鼠标停留在好友列表中的好友头像的时候，会出来一个好友信息界面，勾选该项目可以清理这个信息界面的背景图片。删除之后信息背景会变成空白，但是过一段时间后会再显示出来。【自行定夺】"},
     7, {{A, {{"QQSpaceFile"}}}}, {}, {}},
    {{"QQ相册缩略图文件", true,
      "QQ相册的缩略图文件，比如您在查看好友QQ空间的QQ相册的时候，每个相册的封面图片。【推荐清理】"},
     8, {{A, {{"QQPhoto"}}}}, {}, {}},
    {{"QQ截图临时文件", true,
      "新版本的QQ在截图的时候有时会保留一个副本在电脑中，勾选该项目可以清理这些图片副本。【推荐清理】"},
     11, {{A, {{"Temp"}, {"SCreen", kAndRemove}}}}, {}, {}},
    {{"QQ好友的自定义头像", false,
      "好友的自定义头像，清理之后好友的头像会变成QQ的小企鹅，过一段时间后会再次下载下来。【自行定夺】"},
     12, {{A, {{"UserHead"}}}}, {}, {}},
    {{"QQ空间升级的临时文件", true,
      "QQ空间升级时的安装文件，没什么作用。【推荐清理】"},
     13, {{Q, {{"QQUpdateQzone"}}}}, {}, {}},
    // A pet show is an animation a friend sends, like the magic faces and QQ-show animations,
    // whose caches QQ2008 keeps once per installation for every account; so is its cache, taken
    // to be the folder "PetShow" directly in the installation folder.
    {{"QQ宠物炫临时文件", true,
      "好友发送过来的QQ宠物炫的缓存文件。【推荐清理】"},
     15, {{Q, {{"PetShow"}}}}, {}, {}},
    {{"QQ群接收历史图片", false,
      "QQ群中，其他网友发送的图片，跟“好友发送的历史图片”一样，是为了在聊天记录中可以看到对应图片而保留的，但是占用的空间和文件的数量也是非常多的，如无必要保留的推荐删除。"},
     17, {{A, {{"image"}}}}, {}, {}},
    {{"QQ日志文件", true,
      "QQ目录下所产生的日志文件！【推荐清理】"},
     18, {}, {}, {"QQ.tlg", "QQlog.txl"}},
};

// Empties the folders below `below` (empty, or an account name and a backslash) in the installation folder.
void EmptyFolders(SweepRun& run, const std::string& installation, const std::string& below,
                  const std::vector<Folder>& folders, const KeepRules& keep, int category) {
    for (const Folder& folder : folders)
        run.clearFolderBelow(installation, below + std::string(folder.name), folder.remove, keep, category);
}

// The categories' places in the table, in the order the sweep takes them.
std::vector<int> SweepOrder() {
    std::vector<int> order(kCategories.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, {}, [](int index) { return kCategories[static_cast<std::size_t>(index)].turn; });
    return order;
}

}  // namespace

const InstalledProduct& Qq2008Product() {
    static const InstalledProduct product{
        .name = "QQ2008",
        .categories = TextsOf(std::span(kCategories)),
        // The text is kept exactly as the registry holds it, empty when the key or value is missing.
        .installation = {RegistryRoot::LocalMachine, "SOFTWARE\\TENCENT\\QQ", "Install"},
        .validation = {"", "\\QQ.exe",
                       "所选择的目录下必须有QQ.exe程序，请先选择一个有效的QQ2008程序所在的路径！\r\n"
                       "比如：D:\\Program Files\\Tencent\\QQ2008\\"},
        .program = kQq2008Program,
    };
    return product;
}

void SweepQq2008(SweepRun& run, std::string_view installation, const IsTicked& ticked) {
    static const std::vector<int> order = SweepOrder();
    const std::string q = AddPathSlash(installation);
    const std::vector<std::string> accounts = AccountFolders(run.walk().files, q);
    for (int index : order) {
        if (!ticked(index)) continue;
        const Category& category = kCategories[static_cast<std::size_t>(index)];
        const KeepRules keep = KeepRules::Named(category.keptFiles);
        for (const Step& step : category.steps) {
            if (step.base == Base::Installation) {
                EmptyFolders(run, q, "", step.folders, keep, index);
            } else {
                for (const std::string& account : accounts)
                    EmptyFolders(run, q, account.substr(q.size()), step.folders, keep, index);
            }
        }
        for (std::string_view name : category.installationFiles) run.deleteFile(q, name, index);
    }
}

}  // namespace sorvex
