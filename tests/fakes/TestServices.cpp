/*
 * Gathers environment, ini, process, dialog, version and string services in one object backed by
 * memory and disk_. Dialog calls first record the request, then take the next scripted answer or a
 * default. Environment names and version paths are folded both when stored and when looked up, so
 * the two sides must keep using the same folding.
 */
#include "fakes/TestServices.h"

#include "fakes/IniReader.h"
#include "fakes/WindowsRules.h"

#include <algorithm>

namespace sorvex::test {

namespace {

template <typename T>
std::optional<T> TakeFirst(std::deque<std::optional<T>>& script) {
    // Running out of entries reads as nullopt, just as a queued nullopt does, so a caller cannot
    // tell the two apart.
    if (script.empty()) return std::nullopt;
    auto first = std::move(script.front());
    script.pop_front();
    return first;
}

// With a single No queued, the first yes/no box returns No and the next one returns whenUsedUp,
// which is Yes there.
MessageAnswer TakeAnswer(std::deque<MessageAnswer>& script, MessageAnswer whenUsedUp) {
    if (script.empty()) return whenUsedUp;
    const MessageAnswer answer = script.front();
    script.pop_front();
    return answer;
}

// The known folders of a Windows 10 system on C: with the user "tester".
std::vector<std::string> TesterKnownFolders() {
    return {"C:\\Windows",
            "C:\\Windows\\System32",
            "C:\\Program Files",
            "C:\\Program Files (x86)",
            "C:\\ProgramData",
            "C:\\Users\\tester",
            "C:\\Users\\tester\\Desktop",
            "C:\\Users\\tester\\Documents",
            "C:\\Users\\tester\\Downloads",
            "C:\\Users\\tester\\Pictures",
            "C:\\Users\\tester\\Music",
            "C:\\Users\\tester\\Videos",
            "C:\\Users\\tester\\AppData\\Roaming",
            "C:\\Users\\tester\\AppData\\Local",
            "C:\\Users\\Public",
            "C:\\Users\\Public\\Documents"};
}

}  // namespace

TestServices::TestServices() : protected_(TesterKnownFolders()) {}

// Only the disk differs from the default constructor; protected_ gets the same folder list in
// both.
TestServices::TestServices(std::string existingRoot)
    : disk_(std::move(existingRoot)), protected_(TesterKnownFolders()) {}

void TestServices::setEnvironment(std::string_view name, std::string_view value) {
    environment_[FoldCase(name)] = std::string(value);
}

std::string TestServices::environment(std::string_view name) {
    const auto found = environment_.find(FoldCase(name));
    // A variable that was never set and one set to empty text give the same result.
    return found == environment_.end() ? std::string() : found->second;
}

int TestServices::iniInteger(std::string_view file, std::string_view section, std::string_view key, int fallback) {
    // The file is read again on every call, so a change made on disk_ between two calls shows in
    // the second.
    return IniInteger(disk_.readFile(file), section, key, fallback);
}

std::string TestServices::iniText(std::string_view file, std::string_view section, std::string_view key,
                                  std::string_view fallback) {
    return IniText(disk_.readFile(file), section, key, fallback);
}

void TestServices::processMessages() {
    // Counting comes before the hook, so during the first call onPump runs with pumps_ already
    // raised by one.
    ++pumps_;
    if (onPump) onPump();
}

void TestServices::endProgram(std::string_view image) {
    // The image name must match exactly, letter case included. One entry goes per call, so a
    // program listed twice needs two calls, and an unlisted name changes nothing.
    const auto process = std::find(running_.begin(), running_.end(), image);
    if (process != running_.end()) running_.erase(process);
}

MessageAnswer TestServices::messageBox(const ui::Form& owner, std::string_view text, std::string_view caption,
                                       MessageButtons buttons) {
    // The record keeps the form's address, not a copy, so it may be followed only while the form
    // is alive.
    messages_.push_back({&owner, std::string(text), std::string(caption), buttons});
    // The hook runs before the answer is taken, so an answer queued from inside it can still serve
    // this box.
    if (onMessage) onMessage(messages_.back());
    switch (buttons) {
        case MessageButtons::YesNo: return TakeAnswer(yesNoAnswers_, MessageAnswer::Yes);
        case MessageButtons::RetryCancel: return TakeAnswer(retryCancelAnswers_, MessageAnswer::Cancel);
        case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

void TestServices::applicationMessageBox(std::string_view text, std::string_view caption) {
    // A null owner sets these records apart from those of messageBox, which always have a form. No
    // scripted answer is consumed.
    messages_.push_back({nullptr, std::string(text), std::string(caption), MessageButtons::Ok});
    if (onMessage) onMessage(messages_.back());
}

void TestServices::shellOpen(const ui::Form& owner, std::string_view address) {
    // Nothing is launched; the request is only kept in shellOpens_.
    shellOpens_.push_back({&owner, std::string(address)});
}

std::optional<std::string> TestServices::browseForFolder(const ui::Form& owner, std::string_view prompt,
                                                         std::string_view preselect) {
    folderBrowses_.push_back({&owner, std::string(prompt), std::string(preselect)});
    return TakeFirst(folderChoices_);
}

std::optional<std::string> TestServices::openFile(const ui::Form& owner, std::string_view fileName) {
    fileOpens_.push_back({&owner, std::string(fileName)});
    return TakeFirst(fileChoices_);
}

void TestServices::setFileVersion(std::string_view path, FileVersion version) {
    versions_[FoldCase(NormalWindowsPath(path))] = version;
}

std::optional<FileVersion> TestServices::fileVersion(std::string_view path) {
    const auto found = versions_.find(FoldCase(NormalWindowsPath(path)));
    // Rejected paths all normalise to the empty key, so a version stored under one would otherwise
    // be returned for every other.
    if (found == versions_.end() || found->first.empty()) return std::nullopt;
    return found->second;
}

std::string TestServices::loadString(unsigned id) {
    const auto found = strings_.find(id);
    return found == strings_.end() ? std::string() : found->second;
}

}  // namespace sorvex::test
