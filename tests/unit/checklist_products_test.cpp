// What the three checklist products share, tested once over a table of them (checklist_product.h):
// on the products themselves, their category texts, what each category empties and spares and
// the check of the installation folder; through their windows, the window as it opens, its
// figures and the sweep of a folder written with a final backslash. What only one product does
// stays in its own test.

#include "app/ChooserWindow.h"
#include "checklist_product.h"
#include "cleaners/FormOwner.h"
#include "layout_checks.h"
#include "qq2008_installation.h"
#include "qq2009_installation.h"
#include "qqgame_installation.h"
#include "window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {
namespace {

using test::ChecklistProduct;
using test::Installation;
using test::Register;
using test::TestServices;

// Every category of the three products: its caption, whether Recommended ticks it, and the hint
// that selecting it shows.
struct ExpectedCategory {
    // Ties a row to a product by string equality with ChecklistProduct::name. A name spelled
    // differently on either side leaves that product without rows, and its row count check then
    // fails.
    std::string_view product;
    // Position in the product's category list, counted from 0. The same number is the checklist
    // row and what LaidFile::category refers to, so inserting a category shifts the numbers of the
    // rows after it.
    int index;
    std::string_view caption;
    bool recommended;
    // Compared as a whole string, punctuation and the closing bracketed advice included, so a
    // wording change in a product has to be repeated here.
    std::string_view hint;
};

// The rows of one product need each index exactly once, from 0 without gaps: 0 to 18 for QQ2008, 0
// to 11 for QQ2009, 0 to 3 for QQGame. The test compares only the number of rows with the number
// of categories, so a repeated index would keep the count right while leaving another category
// unchecked.
const ExpectedCategory kExpectedCategories[] = {
        {"QQ2008", 0, "缓存文件", true,
         "这个选项没什么可以特别说明的，清理的位置是QQ目录下的QQFileCache文件夹中的内容 和 每个QQ号码文件夹下的CacheFolder文件夹。【推荐清理】"},
        {"QQ2008", 1, "广告文件", true,
         "QQ的聊天窗口会有一些广告，这个选项可以清理这些广告图片。【推荐清理】"},
        {"QQ2008", 2, "临时文件", true,
         "这个选项没什么可以特别说明的，清理的位置是QQ目录下的Cache文件夹和QQTemp文件夹。【推荐清理】"},
        {"QQ2008", 3, "QQ炫铃缓存文件", true,
         "“猪头们，我来了”这类QQ炫铃的缓存文件。【推荐清理】"},
        {"QQ2008", 4, "QQ订阅消息文件", true,
         "QQ订阅信息的一些缓存图片。【推荐清理】"},
        {"QQ2008", 5, "好友发送的历史图片", false,
         "注意：这个项目会清理掉您的好友发送给你的图片，存放这些图片的原因是：当您查看聊天记录的时候，可以看到相应的图片，如果删除了，聊天记录中的图片也就看不到了。但该项目所产生的文件数量非常巨大，如果无必要保留的推荐删除。"},
        {"QQ2008", 6, "QQ聊天场景文件", true,
         "QQ聊天场景。【推荐清理】"},
        {"QQ2008", 7, "拍拍临时图片", true,
         "腾讯旗下拍拍网的物品图片缩略图。【推荐清理】"},
        {"QQ2008", 8, "登陆图片", true,
         "在QQ的登陆界面中，上方有一部分会根据节日或者重大事件做出更新的图片，这些图片留着也没啥用。【推荐清理】"},
        {"QQ2008", 9, "魔法表情缓存文件", true,
         "不用我说了吧，好友发送过来的魔法表情的缓存文件。【推荐清理】"},
        {"QQ2008", 10, "QQ秀缓存文件", true,
         "自己或者好友的QQ秀缓存图片。【推荐清理】"},
        {"QQ2008", 11, "好友信息背景文件", false,
         "将鼠标停留在好友列表中的好友头像的时候，会出来一个好友信息界面，勾选该项目可以清理这个信息界面的背景图片。删除之后信息背景会变成空白，但是过一段时间后会再显示出来。【自行定夺】"},
        {"QQ2008", 12, "QQ相册缩略图文件", true,
         "QQ相册的缩略图文件，比如您在查看好友QQ空间的QQ相册的时候，每个相册的封面图片。【推荐清理】"},
        {"QQ2008", 13, "QQ截图临时文件", true,
         "新版本的QQ在截图的时候有时会保留一个副本在电脑中，勾选该项目可以清理这些图片副本。【推荐清理】"},
        {"QQ2008", 14, "QQ好友的自定义头像", false,
         "好友的自定义头像，清理之后好友的头像会变成QQ的小企鹅，过一段时间后会再次下载下来。【自行定夺】"},
        {"QQ2008", 15, "QQ空间升级的临时文件", true,
         "QQ空间升级时的安装文件，没什么作用。【推荐清理】"},
        {"QQ2008", 16, "QQ宠物炫临时文件", true,
         "好友发送过来的QQ宠物炫的缓存文件。【推荐清理】"},
        {"QQ2008", 17, "QQ群接收历史图片", false,
         "QQ群中，其他网友发送的图片，跟“好友发送的历史图片”一样，是为了在聊天记录中可以看到对应图片而保留的，但是占用的空间和文件的数量也是非常多的，如无必要保留的推荐删除。"},
        {"QQ2008", 18, "QQ日志文件", true,
         "QQ目录下所产生的日志文件！【推荐清理】"},
        {"QQ2009", 0, "广告文件", true,
         "QQ的聊天窗口会有一些广告，这个选项可以清理这些广告图片。【推荐清理】"},
        {"QQ2009", 1, "好友的超级QQ形象图片", false,
         "用智能手机登陆QQ的好友QQShow~"},
        {"QQ2009", 2, "QQ秀缓存文件", true,
         "自己或者好友的QQ秀缓存图片。【推荐清理】"},
        {"QQ2009", 3, "QQ日志文件", true,
         "QQ目录下所产生的日志文件！【推荐清理】"},
        {"QQ2009", 4, "QQ登陆图片", true,
         "在QQ的登陆界面中，上方有一部分会根据节日或者重大事件做出更新的图片，这些图片留着也没啥用。【推荐清理】"},
        {"QQ2009", 5, "接收到的图片", false,
         "注意：这个项目会清理掉您的好友发送给你的图片，存放这些图片的原因是：当您查看聊天记录的时候，可以看到相应的图片，如果删除了，聊天记录中的图片也就看不到了。但该项目所产生的文件数量非常巨大，如果无必要保留的推荐删除。"},
        {"QQ2009", 6, "魔法表情临时文件", true,
         "不用我说了吧，好友发送过来的魔法表情的缓存文件。【推荐清理】"},
        {"QQ2009", 7, "腾讯系列软件升级安装包", true,
         "腾讯升级工具所下载的腾讯旗下一些产品的安装包。【推荐清理】"},
        {"QQ2009", 8, "QQ音乐缓存数据", true,
         "QQ音乐所下载的临时文件，有着非常大的空间占用比。【推荐清理】"},
        {"QQ2009", 9, "QQ宠物炫临时文件", true,
         "好友发送过来的QQ宠物炫的缓存文件。【推荐清理】"},
        {"QQ2009", 10, "QQ炫铃缓存文件", true,
         "QQ炫铃缓存文件——“猪头们，我来了！~”。【推荐清理】"},
        {"QQ2009", 11, "其他可删除文件", true,
         "其他一些不知道是什么作用但是删除后无害的文件。文件数量众多，但是占用空间比较少。【推荐清理】"},
        {"QQGame", 0, "QQ秀缓存文件", true,
         "其他网友的QQ秀缓存图片，如果经常玩QQ游戏的话，这个项目所清理的文件数量是比较大的。【推荐清理】"},
        {"QQGame", 1, "游戏安装程序", true,
         "QQ游戏的安装程序。注意：不是游戏大厅的安装程序哦！【推荐清理】"},
        {"QQGame", 2, "程序日志文件", true,
         "QQ游戏大厅程序执行时所写下的日志文件。【推荐清理】"},
        {"QQGame", 3, "其他垃圾文件", true,
         "勾选这个选项可以清理无法归类的垃圾文件。【推荐清理】"},

};


// Runs each TEST_P below once per product; GetParam() gives the product under test. Tests that
// need a window get it through open(), the others work on the product directly.
class ChecklistProductTest : public test::WindowTestWithParam<ChecklistProduct> {
protected:

    // Builds the product's window over the given services, shows it and hands ownership to the
    // caller. The tests prepare the registry first, since they expect the path box to be filled as
    // soon as this returns. They also declare the services before the window, so that the window
    // is destroyed first.
    std::unique_ptr<ChecklistWindow> open(TestServices& sys) {
        auto w = GetParam().open(sys, app);
        w->show();
        return w;
    }
};

// The last argument makes the product's name the suffix of each test name, in place of a number.
// GoogleTest wants such suffixes unique and made of letters, digits and underscores, which limits
// what a product may be called.
INSTANTIATE_TEST_SUITE_P(Products, ChecklistProductTest,
                         ::testing::Values(test::qq2008::Product(), test::qq2009::Product(), test::qqgame::Product()),
                         [](const ::testing::TestParamInfo<ChecklistProduct>& product) { return product.param.name; });

// Leaves exactly the given categories ticked. Clearing comes first because a window may open with
// its recommended set ticked, and those ticks would otherwise join the run. An empty list leaves
// nothing ticked.
void Tick(ChecklistWindow& w, const std::vector<int>& categories) {
    for (int i = 0; i < w.categoryList.count(); ++i) w.categoryList.setChecked(i, false);
    for (int category : categories) w.categoryList.setChecked(category, true);
}

// Gives the checklist's row numbers in order, for example {0, 1, 2, 3} for a list of four.
std::vector<int> EveryCategory(const ChecklistWindow& w) {
    std::vector<int> all(static_cast<std::size_t>(w.categoryList.count()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    return all;
}

// The folders below `folder` (not itself) that hold no file at any depth.
std::vector<std::string> EmptyFoldersBelow(TestServices& sys, const std::string& folder) {
    std::vector<std::string> empty;
    // The lambda receives itself as `self` because it cannot name itself inside its own
    // initializer. The return type is spelled out because the recursive call comes before the
    // return statement it would be deduced from.
    const auto holdsAFile = [&](const auto& self, const std::string& path) -> bool {
        // A folder for which no listing comes back counts as holding no file, because the loop
        // below is then skipped.
        const auto listing = sys.openFolder(path + "\\");
        FolderEntry entry;
        bool holds = false;
        while (listing && listing->next(entry)) {
            // Following these two entries would recurse into the same folder or its parent without
            // end.
            if (entry.name == "." || entry.name == "..") continue;
            const std::string child = path + "\\" + entry.name;
            // A file settles the question by itself; only a folder is walked, so the recursion
            // ends at the leaves.
            const bool childHolds = !entry.isFolder() || self(self, child);
            // Children are added before their parents: with `a\b\c` holding no file, a walk from
            // `a` gives `a\b\c` first and then `a\b`.
            if (entry.isFolder() && !childHolds) empty.push_back(child);
            // The loop goes on after the first file is found, since a later sibling may still be
            // an empty folder that has to be listed.
            holds = holds || childHolds;
        }
        return holds;
    };
    // The answer for the starting folder is dropped, which is what keeps that folder out of the
    // list.
    holdsAFile(holdsAFile, folder);
    return empty;
}

// After a run with `ticked`: every file of a ticked category is gone unless spared, everything else
// is where it was, and the emptied folders stay (but those a category removes) with nothing empty
// left below them. Gives how many of the files gone the run's figures count.
int ExpectSweptAsTicked(TestServices& sys, const Installation& laid, const std::vector<int>& ticked) {
    // kUntouched is -1 and the tick sets hold indexes from 0 up, so a file laid with it is never
    // expected to go.
    const auto isTicked = [&](int category) { return std::ranges::find(ticked, category) != ticked.end(); };
    int gone = 0;
    int measuredGone = 0;
    for (const test::LaidFile& file : laid.files) {
        // With {0} ticked, take four files: a plain one of category 0, a spared one, an unmeasured
        // one, and one of category 1. The first and third have to go, so `gone` ends at 2 and
        // `measuredGone` at 1.
        const bool goes = isTicked(file.category) && !file.spared;
        EXPECT_EQ(sys.exists(file.path), !goes) << file.path;
        gone += goes;
        measuredGone += goes && file.measured;
    }
    for (const test::CategoryFolder& folder : laid.folders) {
        const bool emptied = isTicked(folder.category);
        // A folder may be missing only if its category was ticked and also removes it; in all
        // other cases it has to be there still.
        EXPECT_EQ(sys.exists(folder.path), !(emptied && folder.removed)) << folder.path;
        if (emptied && !folder.removed) {
            // Comparing with an empty list, rather than asking whether it is empty, makes a
            // failure print the folders left behind.
            EXPECT_EQ(EmptyFoldersBelow(sys, folder.path), std::vector<std::string>{}) << folder.path;
        }
    }
    // Without this, an installation with no file to sweep in the ticked categories would pass with
    // nothing tested.
    EXPECT_GT(gone, 0);
    EXPECT_EQ(sys.relativePathsSeen(), 0);
    return measuredGone;
}

// Works on the product without a window: it is laid out, registered and swept directly. Each
// category runs alone, which shows that it leaves the others' files in place, and then all run
// together. Four categories make five runs: {0}, {1}, {2}, {3} and {0, 1, 2, 3}.
TEST_P(ChecklistProductTest, EachCategoryEmptiesItsFoldersAndSparesItsKeptNamesAndNothingElse) {
    const ChecklistProduct& product = GetParam();
    std::vector<int> all(product.product().categories.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    std::vector<std::vector<int>> tickSets;
    for (int category : all) tickSets.push_back({category});
    tickSets.push_back(all);
    for (const std::vector<int>& ticked : tickSets) {
        SCOPED_TRACE(ticked.size() == 1 ? "category " + std::to_string(ticked[0]) : "every category");
        TestServices sys;  // a fresh installation for every run
        const Installation laid = product.layOut(sys, product.install);
        // The sweep finds the folder through the registry, so the registration has to be in place
        // before it runs.
        Register(sys, product, product.install);
        SweepRun run(sys, SweepRun::Mode::Deleting, SweepRun::Record::Totals);
        product.sweep(sys, run, [&](int category) { return std::ranges::find(ticked, category) != ticked.end(); });
        // A sweep that has something to report fails here, even if the right files are gone.
        EXPECT_FALSE(run.report().anything());
        // The returned count is not needed, as this test looks at the files and not at the run's
        // figures.
        ExpectSweptAsTicked(sys, laid, ticked);
    }
}

// The window's Go runs the product's sweep over the ticked categories and counts what went from
// its measured folders.
TEST_P(ChecklistProductTest, GoSweepsTheTickedCategoriesAndCountsWhatWent) {
    const ChecklistProduct& product = GetParam();
    TestServices sys;
    const Installation laid = product.layOut(sys, product.install);
    Register(sys, product, product.install);
    const auto w = open(sys);
    // The first and the last category, for example {0, 3} for QQGame. The categories between them
    // stay unticked, so their files also show that the window passes on the ticks as they are.
    const std::vector<int> ticked = {0, w->categoryList.count() - 1};
    Tick(*w, ticked);
    const std::optional<RunTotals> run = w->go();
    EXPECT_EQ(sys.messages().back().caption, "清理完毕！");
    // Checked before the assertion on `run`, so that the state of the files is still reported when
    // no totals came back.
    const int measuredGone = ExpectSweptAsTicked(sys, laid, ticked);
    ASSERT_TRUE(run.has_value());
    // Files that stay are counted alike before and after and cancel out, so the difference is the
    // number of measured files that went.
    EXPECT_EQ(run->filesBefore - run->filesAfter, measuredGone);
}

TEST_P(ChecklistProductTest, AFolderWrittenWithAFinalBackslashIsSweptWithoutDoubledSeparators) {
    const ChecklistProduct& product = GetParam();
    TestServices sys;
    // The same spelling goes to the layout and to the registration, so a path joined with one more
    // separator would show up in what the run removed.
    const Installation laid = product.layOut(sys, product.install + "\\");
    Register(sys, product, product.install + "\\");
    const auto w = open(sys);
    const std::vector<int> all = EveryCategory(*w);
    Tick(*w, all);
    const std::optional<RunTotals> run = w->go();

    // Has to stop the test on failure, because the next line reads the second message.
    ASSERT_EQ(sys.messages().size(), 2u);  // the confirmation, the result
    EXPECT_EQ(sys.messages()[1].caption, "清理完毕！");
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->filesBefore - run->filesAfter, ExpectSweptAsTicked(sys, laid, all));
    // Keeps the loop below from passing over an empty list.
    ASSERT_FALSE(sys.removed().empty());
    // The literal stands for two backslashes in a row; `npos` means that none were found in the
    // path.
    for (const std::string& path : sys.removed()) EXPECT_EQ(path.find("\\\\"), path.npos) << path;
}

TEST_P(ChecklistProductTest, ARegistrationNamingNoInstallationFailsValidationAndTouchesNothing) {
    const ChecklistProduct& product = GetParam();
    for (const test::InvalidRegistration& invalid : product.invalidRegistrations) {
        SCOPED_TRACE(invalid.name);
        TestServices sys;
        product.layOut(sys, product.install);  // there, but not what is registered
        invalid.registration(sys);
        // Checks the product's own location and validation first, so a failure here tells them
        // apart from the window's handling below.
        EXPECT_FALSE(HoldsInstallation(sys, product.product(), LocateInstallation(sys, product.product()).path));
        const auto w = open(sys);
        // With everything ticked, a run that got past the validation would find files to delete in
        // the installation laid out above, and the check on removed paths would show it.
        Tick(*w, EveryCategory(*w));
        w->goButton.click();

        // The lobby asks first and is told afterwards; the others are told before anything is asked.
        ASSERT_EQ(sys.messages().size(), product.confirmsBeforeValidating ? 2u : 1u);
        // The failure is the last message in both cases, whether or not a question came before it.
        const test::ShownMessage& failure = sys.messages().back();
        EXPECT_EQ(failure.text, product.validationFailure);
        EXPECT_EQ(failure.caption, "提示");
        EXPECT_EQ(failure.buttons, MessageButtons::Ok);
        EXPECT_EQ(failure.owner, OwnerOf(*w));
        EXPECT_TRUE(sys.removed().empty());
        // Empty charts show that no figures were drawn for a run that did not take place. The
        // button and the group further down have to be usable, so that the user can correct the
        // folder and try again.
        EXPECT_TRUE(w->countChart.bars().empty());
        EXPECT_TRUE(w->kilobyteChart.bars().empty());
        EXPECT_TRUE(w->goButton.enabled());
        EXPECT_TRUE(w->categoryGroup.enabled());
        EXPECT_EQ(sys.relativePathsSeen(), 0);
    }
}

TEST_P(ChecklistProductTest, ANewWindowShowsTheRegisteredFolderAsItIsWrittenAndItsTexts) {
    const ChecklistProduct& product = GetParam();
    // The folder plain, with a final space and with a final backslash. The window must neither
    // trim nor complete what the registry holds, both in the path box and in the folder it works
    // with.
    for (const std::string& written : {product.install, product.install + " ", product.install + "\\"}) {
        SCOPED_TRACE(written);
        TestServices sys;
        Register(sys, product, written);
        const auto w = open(sys);
        EXPECT_EQ(w->pathEdit.caption(), written);
        EXPECT_EQ(w->installFolder(), written);
        EXPECT_TRUE(sys.messages().empty());
    }

    TestServices sys;
    Register(sys, product, product.install);
    const auto w = open(sys);
    EXPECT_EQ(w->caption(), app.title + product.titleSuffix);
    EXPECT_EQ(w->pathLabel.caption(), product.pathLabel);
    EXPECT_EQ(w->pathEdit.hint(), product.pathHint);
    EXPECT_EQ(w->megabyteChart.title(), product.megabyteChartTitle);
    // The result is null when no control has this name, which is what a product without a note
    // expects, and also when the control is not a label.
    auto* note = dynamic_cast<ui::Label*>(w->find("noteLabel"));
    if (!product.note) {
        EXPECT_EQ(note, nullptr);
    } else {
        // Has to stop the test on failure, since the lines below dereference the note.
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->caption(), *product.note);
        EXPECT_EQ(note->parent(), &w->categoryGroup);
        EXPECT_TRUE(note->wordWrap());
        // Below the checklist, in the group that holds it.
        EXPECT_TRUE(test::ReadsAfter(w->categoryList, *note));
    }
    // Whatever its checklist's length and its note, nothing sticks out or covers another control
    // but the description box, which lies under the path box until the pointer rests on the list.
    EXPECT_EQ(test::OutsideWhatHoldsThem(*w), std::vector<std::string>{});
    // The list must match exactly: a further overlap fails, and so does the disappearance of this
    // one.
    EXPECT_EQ(test::OverlappingNeighbours(*w), std::vector<std::string>{"descriptionBox / pathBox"});
}

TEST_P(ChecklistProductTest, ANewWindowTicksTheRecommendedSetOrNothing) {
    const ChecklistProduct& product = GetParam();
    TestServices sys;
    Register(sys, product, product.install);
    const auto w = open(sys);
    // Taken before the click, which changes the very ticks to be compared.
    std::vector<bool> atCreation;
    for (int i = 0; i < w->categoryList.count(); ++i) atCreation.push_back(w->categoryList.checked(i));
    w->recommendedButton.click();
    for (int i = 0; i < w->categoryList.count(); ++i) {
        SCOPED_TRACE(i);
        // For a product that recommends at creation, each row must equal its state after the
        // click. For one that does not, the right side is false and the row must have started
        // unticked.
        EXPECT_EQ(atCreation[static_cast<std::size_t>(i)], product.recommendsAtCreation && w->categoryList.checked(i));
    }
    // Rules out a recommending product whose set is empty, where the comparison above would hold
    // with nothing ticked.
    EXPECT_EQ(std::ranges::count(atCreation, true) > 0, product.recommendsAtCreation);
}

TEST_P(ChecklistProductTest, SelectAllTicksEveryCategoryAfterItsWarning) {
    const ChecklistProduct& product = GetParam();
    TestServices sys;
    // No folder is registered, so selecting has to work without an installation.
    const auto w = open(sys);
    // Clears the ticks the window may have opened with, so that the ones checked below come from
    // Select All alone.
    w->selectNoneButton.click();
    w->selectAllButton.click();
    for (int i = 0; i < w->categoryList.count(); ++i) EXPECT_TRUE(w->categoryList.checked(i)) << i;
    // The count is exact, so a message from opening the window or from clearing the list would
    // fail here too. It also guards the access to the first message.
    ASSERT_EQ(sys.messages().size(), product.warnsOnSelectAll ? 1u : 0u);
    if (product.warnsOnSelectAll) {
        EXPECT_EQ(sys.messages()[0].text,
                  "建议使用“推荐”设置，如果要清理推荐设置以外的项\r\n目的，那么请务必了解清理掉这些项目后可能会导致的后果。");
    }
}

TEST_P(ChecklistProductTest, BrowseAsksWithTheProductsPromptFromTheRegisteredFolder) {
    const ChecklistProduct& product = GetParam();
    TestServices sys;
    product.layOut(sys, product.install);
    Register(sys, product, product.install);
    product.prepareBrowsePrompt(sys);
    // The answer has to be waiting before the click, because the button asks for a folder and uses
    // the reply within the same call.
    sys.answerFolderBrowse("C:\\Chosen");
    const auto w = open(sys);
    w->browseButton.click();
    ASSERT_EQ(sys.folderBrowses().size(), 1u);
    EXPECT_EQ(sys.folderBrowses()[0].prompt, product.browsePrompt);
    // The dialog starts from the registered folder, while the path box ends up with the chosen
    // one.
    EXPECT_EQ(sys.folderBrowses()[0].preselect, product.install);
    EXPECT_EQ(sys.folderBrowses()[0].owner, OwnerOf(*w));
    EXPECT_EQ(w->pathEdit.caption(), "C:\\Chosen");
}

// The registry value is the product's only: its key without it, or the same value under the other
// root, leaves the folder empty, and the window opens without a word.
TEST_P(ChecklistProductTest, WithoutItsRegistryValueTheWindowOpensWithAnEmptyFolder) {
    const ChecklistProduct& product = GetParam();
    const RegistryText& where = product.registration;
    // Swaps the two roots, so the third case below differs from a valid registration in its root
    // only.
    const RegistryRoot otherRoot =
        where.root == RegistryRoot::LocalMachine ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine;
    // Each lambda has its own type, so std::function gives them a common one. They capture by
    // reference, which holds because they are called within this test.
    const std::pair<const char*, std::function<void(TestServices&)>> registries[] = {
        {"nothing", [](TestServices&) {}},
        {"the key alone", [&](TestServices& sys) { sys.addRegistryKey(where.root, where.key); }},
        {"the value under the other root",
         [&](TestServices& sys) { sys.setRegistryValue(otherRoot, where.key, where.value, product.install); }},
    };
    for (const auto& [name, registry] : registries) {
        SCOPED_TRACE(name);
        TestServices sys;
        registry(sys);
        const auto w = open(sys);
        EXPECT_EQ(w->installFolder(), "");
        EXPECT_EQ(w->pathEdit.caption(), "");
        EXPECT_TRUE(sys.messages().empty());
    }
}

TEST_P(ChecklistProductTest, EachCategoryHasItsCaptionRecommendationAndHint) {
    const ChecklistProduct& product = GetParam();
    const std::vector<CategoryText>& categories = product.product().categories;
    // Counted from the table, so a category added to the product without a row here fails on the
    // next line instead of going unchecked.
    const auto rows = std::ranges::count_if(kExpectedCategories, [&](const ExpectedCategory& row) { return row.product == product.name; });
    ASSERT_EQ(std::ssize(categories), rows);
    for (const ExpectedCategory& row : kExpectedCategories) {
        if (row.product != product.name) continue;
        SCOPED_TRACE(row.index);
        // `at` throws for a row whose index is beyond the product's list, so a wrong index fails
        // the test rather than reading past the end.
        const CategoryText& category = categories.at(static_cast<std::size_t>(row.index));
        EXPECT_EQ(category.caption, row.caption);
        EXPECT_EQ(category.recommended, row.recommended);
        EXPECT_EQ(category.hint, row.hint);
    }
}

// The window is a view over the product: its checklist shows the product's categories in order,
// Recommended ticks the recommended ones and selecting one shows its hint.
TEST_P(ChecklistProductTest, TheWindowShowsEachCategorysCaptionRecommendationAndHint) {
    const ChecklistProduct& product = GetParam();
    TestServices sys;
    const auto w = open(sys);
    w->recommendedButton.click();
    const std::vector<CategoryText>& categories = product.product().categories;
    // Has to stop the test on failure, since the loop indexes the product's categories by
    // checklist row.
    ASSERT_EQ(w->categoryList.count(), std::ssize(categories));
    for (int i = 0; i < w->categoryList.count(); ++i) {
        SCOPED_TRACE(i);
        const CategoryText& category = categories[static_cast<std::size_t>(i)];
        EXPECT_EQ(w->categoryList.items().at(static_cast<std::size_t>(i)), category.caption);
        EXPECT_EQ(w->categoryList.checked(i), category.recommended);
        // Selects the row as a user would, which is separate from ticking it. The description has
        // to follow on each turn of the loop, so a hint left over from the previous row fails.
        w->categoryList.userSelect(i);
        EXPECT_EQ(w->descriptionLabel.caption(), category.hint);
    }
}

}  // namespace
}  // namespace sorvex
