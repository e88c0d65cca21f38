#include "fakes/TestPrompts.h"

namespace sorvex::test {

namespace {

template <typename T>
std::optional<T> TakeFirst(std::deque<std::optional<T>>& script) {
    if (script.empty()) return std::nullopt;
    auto first = std::move(script.front());
    script.pop_front();
    return first;
}

}  // namespace

MessageAnswer TestPrompts::messageBox(WindowOwner owner, std::string_view text, std::string_view caption,
                                      MessageButtons buttons) {
    messages_.push_back({owner, std::string(text), std::string(caption), buttons});
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (yesNoAnswers_.empty()) return MessageAnswer::Yes;
    const MessageAnswer answer = yesNoAnswers_.front();
    yesNoAnswers_.pop_front();
    return answer;
}

void TestPrompts::applicationMessageBox(std::string_view text, std::string_view caption) {
    messages_.push_back({WindowOwner(), std::string(text), std::string(caption), MessageButtons::Ok});
}

std::optional<std::string> TestPrompts::browseForFolder(WindowOwner owner, std::string_view prompt,
                                                        std::string_view preselect) {
    folderBrowses_.push_back({owner, std::string(prompt), std::string(preselect)});
    return TakeFirst(folderChoices_);
}

std::optional<std::string> TestPrompts::openFile(WindowOwner owner, std::string_view fileName) {
    fileOpens_.push_back({owner, std::string(fileName)});
    return TakeFirst(fileChoices_);
}

}  // namespace sorvex::test
