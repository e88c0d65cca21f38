#include "sorvex_app.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace e2e {

std::string SorvexExe() {
    const char* exe = std::getenv("SORVEX_EXE");
    if (!exe || !*exe) throw Error("SORVEX_EXE names no program; run the scenario through ctest");
    return exe;
}

RunningSorvex StartSorvex() {
    Process process = Process::start(SorvexExe());
    Window chooser = waitForWindow(kAppTitle, process.id());
    return {std::move(process), chooser};
}

Window OpenChecklistWindow(const RunningSorvex& app, const std::string& button, const std::string& titleSuffix) {
    app.chooser.control("Button", button).click();
    const Window cleaner = waitForWindow(kAppTitle + titleSuffix, app.process.id());
    if (!app.chooser.waitHidden()) throw Error("the chooser stayed on screen behind " + titleSuffix);
    return cleaner;
}

std::vector<bool> TickedAllBut(int count, std::initializer_list<int> unticked) {
    std::vector<bool> ticked(static_cast<std::size_t>(count), true);
    for (const int index : unticked) ticked.at(static_cast<std::size_t>(index)) = false;
    return ticked;
}

Window OpenChecklistAndCheckTicks(const RunningSorvex& app, const ChecklistOpening& opening) {
    const Window cleaner = OpenChecklistWindow(app, opening.button, opening.titleSuffix);
    EXPECT_EQ(cleaner.controlOfClass("Edit", 0).text(), opening.folder);
    const ListBox checklist(cleaner.controlOfClass("ListBox", 0));
    // A window with other categories is not the one the scenario goes on with.
    if (checklist.itemCount() != static_cast<int>(opening.ticked.size()))
        throw Error(opening.titleSuffix + " shows " + std::to_string(checklist.itemCount()) + " categories, not " +
                    std::to_string(opening.ticked.size()));
    for (int i = 0; i < checklist.itemCount(); ++i)
        EXPECT_EQ(checklist.itemData(i) != 0, opening.ticked[static_cast<std::size_t>(i)]) << checklist.itemText(i);
    return cleaner;
}

MessageBoxWindow GoAndConfirm(const RunningSorvex& app, const Window& cleaner) {
    using namespace std::chrono_literals;
    cleaner.control("Button", "开始清理(&Go)").click();
    const MessageBoxWindow confirmation = waitForMessageBox(app.process.id());
    if (confirmation.caption() != "提示") throw Error("Go asked no confirmation but showed " + confirmation.text());
    confirmation.press(IDYES);
    MessageBoxWindow result = waitForMessageBox(app.process.id(), 120s);
    if (result.caption() != "清理完毕！") throw Error("the run ended with " + result.text());
    return result;
}

}  // namespace e2e
