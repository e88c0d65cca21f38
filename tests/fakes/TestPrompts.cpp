/*
 * Records each dialog request and answers it from queued scripts, so no window is shown. The
 * request is stored before an answer is taken, and message boxes call onMessage in between. Yes/no
 * boxes, retry/cancel boxes, folder choices and file choices each draw from a queue of their own,
 * oldest entry first.
 */
#include "fakes/TestPrompts.h"

namespace sorvex::test {

namespace {

template <typename T>
std::optional<T> TakeFirst(std::deque<std::optional<T>>& script) {
    // A used-up script and a queued nullopt look alike to the caller; only the latter consumes an
    // entry.
    if (script.empty()) return std::nullopt;
    auto first = std::move(script.front());
    script.pop_front();
    return first;
}

MessageAnswer TakeAnswer(std::deque<MessageAnswer>& script, MessageAnswer whenUsedUp) {
    if (script.empty()) return whenUsedUp;
    const MessageAnswer answer = script.front();
    script.pop_front();
    return answer;
}

}  // namespace

MessageAnswer TestPrompts::messageBox(WindowOwner owner, std::string_view text, std::string_view caption,
                                      MessageButtons buttons) {
    messages_.push_back({owner, std::string(text), std::string(caption), buttons});
    if (onMessage) onMessage(messages_.back());
    switch (buttons) {
        case MessageButtons::YesNo: return TakeAnswer(yesNoAnswers_, MessageAnswer::Yes);
        // Cancel ends a caller's retry loop once the script runs out: two queued Retry answers
        // give two retries, then Cancel.
        case MessageButtons::RetryCancel: return TakeAnswer(retryCancelAnswers_, MessageAnswer::Cancel);
        case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

void TestPrompts::applicationMessageBox(std::string_view text, std::string_view caption) {
    messages_.push_back({WindowOwner(), std::string(text), std::string(caption), MessageButtons::Ok});
    if (onMessage) onMessage(messages_.back());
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
