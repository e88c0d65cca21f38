// The current user's tasks in the scheduler's folder \Sorvex\, through ITaskService. Each call
// connects afresh in its own apartment: the console program makes one call a run.
#include "platform/win32/Win32Schedule.h"

#include "platform/win32/ComObjects.h"
#include "win32/Utf16.h"

#include <windows.h>

#include <taskschd.h>

#include <cstdio>

namespace sorvex {

namespace {

using win32::Bstr;
using win32::NoArgument;
using win32::UniqueBstr;
using win32::UniqueCom;

SchedulerAnswer Failed(const char* call, HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
    return {SchedulerAnswer::Kind::Failed, std::string(call) + ": " + code};
}

bool IsNotThere(HRESULT result) {
    return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

// What a call on a named task answered: a task not there is no such task.
SchedulerAnswer AnswerOf(const char* call, HRESULT result) {
    if (IsNotThere(result)) return {SchedulerAnswer::Kind::NoSuchTask, ""};
    if (FAILED(result)) return Failed(call, result);
    return {};
}

// COM joined, the service connected and the folder \Sorvex open (made first when asked to and not
// there), or the answer of the step that failed. The apartment is left last.
class FolderSession {
public:
    explicit FolderSession(bool make) {
        if (!apartment_.usable()) {
            answer_ = Failed("CoInitializeEx", apartment_.result());
            return;
        }
        HRESULT result = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService, service_.putVoid());
        if (FAILED(result)) {
            answer_ = Failed("CoCreateInstance(TaskScheduler)", result);
            return;
        }
        result = service_->Connect(NoArgument(), NoArgument(), NoArgument(), NoArgument());
        if (FAILED(result)) {
            answer_ = Failed("ITaskService::Connect", result);
            return;
        }
        open(make);
    }

    // Null when the session failed; answer() says why.
    ITaskFolder* folder() const { return folder_.get(); }
    ITaskService& service() const { return *service_.get(); }
    const SchedulerAnswer& answer() const { return answer_; }

private:
    void open(bool make) {
        const UniqueBstr path = Bstr(win32::Widen(kTaskFolder));
        HRESULT result = service_->GetFolder(path.get(), folder_.put());
        if (SUCCEEDED(result)) return;
        if (!IsNotThere(result)) {
            answer_ = Failed("ITaskService::GetFolder", result);
        } else if (!make) {
            answer_ = {SchedulerAnswer::Kind::NoSuchTask, ""};
        } else {
            UniqueCom<ITaskFolder> root;
            const UniqueBstr rootPath = Bstr(L"\\");
            result = service_->GetFolder(rootPath.get(), root.put());
            if (SUCCEEDED(result)) result = root->CreateFolder(path.get(), NoArgument(), folder_.put());
            if (FAILED(result)) answer_ = Failed("ITaskFolder::CreateFolder", result);
        }
    }

    const win32::ComApartment apartment_;
    UniqueCom<ITaskService> service_;
    UniqueCom<ITaskFolder> folder_;
    SchedulerAnswer answer_;
};

// A scheduler's time (local) as "2027-01-04T12:00:00"; empty for none.
std::string TimeText(DATE time) {
    SYSTEMTIME parts{};
    if (time == 0 || !VariantTimeToSystemTime(time, &parts)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", parts.wYear, parts.wMonth, parts.wDay, parts.wHour,
                  parts.wMinute, parts.wSecond);
    return text;
}

std::string Text(BSTR text) { return text == nullptr ? "" : win32::Narrow(std::wstring_view(text, SysStringLen(text))); }

SchedulerAnswer Describe(IRegisteredTask& task, ScheduledTask& described) {
    UniqueBstr name;
    HRESULT result = task.get_Name(name.put());
    if (FAILED(result)) return Failed("IRegisteredTask::get_Name", result);
    described.name = Text(name.get());
    UniqueBstr xml;
    result = task.get_Xml(xml.put());
    if (FAILED(result)) return Failed("IRegisteredTask::get_Xml", result);
    described.xml = Text(xml.get());
    // Times and results the scheduler does not know (not run yet, no trigger) stay empty.
    DATE time = 0;
    if (task.get_NextRunTime(&time) == S_OK) described.nextRun = TimeText(time);
    if (task.get_LastRunTime(&time) == S_OK) described.lastRun = TimeText(time);
    LONG lastResult = 0;
    if (!described.lastRun.empty() && task.get_LastTaskResult(&lastResult) == S_OK) described.lastResult = lastResult;
    return {};
}

}  // namespace

SchedulerAnswer Win32TaskScheduler::registerTask(std::string_view name, std::string_view xml) {
    const FolderSession session(true);
    ITaskFolder* folder = session.folder();
    if (folder == nullptr) return session.answer();
    UniqueCom<ITaskDefinition> definition;
    HRESULT result = session.service().NewTask(0, definition.put());
    if (FAILED(result)) return Failed("ITaskService::NewTask", result);
    const UniqueBstr text = Bstr(win32::Widen(xml));
    result = definition->put_XmlText(text.get());
    if (FAILED(result)) return Failed("ITaskDefinition::put_XmlText", result);
    const UniqueBstr taskName = Bstr(win32::Widen(name));
    UniqueCom<IRegisteredTask> registered;
    // No user and no password: the task runs as the user registering it, only while logged on.
    result = folder->RegisterTaskDefinition(taskName.get(), definition.get(), TASK_CREATE_OR_UPDATE, NoArgument(),
                                            NoArgument(), TASK_LOGON_INTERACTIVE_TOKEN, NoArgument(), registered.put());
    if (FAILED(result)) return Failed("ITaskFolder::RegisterTaskDefinition", result);
    return {};
}

SchedulerAnswer Win32TaskScheduler::listTasks(std::vector<ScheduledTask>& tasks) {
    const FolderSession session(false);
    ITaskFolder* folder = session.folder();
    // No folder yet: no task was ever registered.
    if (folder == nullptr) return session.answer().kind == SchedulerAnswer::Kind::NoSuchTask ? SchedulerAnswer{} : session.answer();
    UniqueCom<IRegisteredTaskCollection> collection;
    HRESULT result = folder->GetTasks(TASK_ENUM_HIDDEN, collection.put());
    if (FAILED(result)) return Failed("ITaskFolder::GetTasks", result);
    LONG count = 0;
    result = collection->get_Count(&count);
    if (FAILED(result)) return Failed("IRegisteredTaskCollection::get_Count", result);
    for (LONG index = 1; index <= count; ++index) {
        VARIANT position = NoArgument();
        position.vt = VT_I4;
        position.lVal = index;
        UniqueCom<IRegisteredTask> task;
        result = collection->get_Item(position, task.put());
        if (FAILED(result)) return Failed("IRegisteredTaskCollection::get_Item", result);
        ScheduledTask described;
        const SchedulerAnswer told = Describe(*task.get(), described);
        if (told.kind != SchedulerAnswer::Kind::Done) return told;
        tasks.push_back(std::move(described));
    }
    return {};
}

SchedulerAnswer Win32TaskScheduler::removeTask(std::string_view name) {
    const FolderSession session(false);
    ITaskFolder* folder = session.folder();
    if (folder == nullptr) return session.answer();
    const UniqueBstr taskName = Bstr(win32::Widen(name));
    return AnswerOf("ITaskFolder::DeleteTask", folder->DeleteTask(taskName.get(), 0));
}

SchedulerAnswer Win32TaskScheduler::runTask(std::string_view name) {
    const FolderSession session(false);
    ITaskFolder* folder = session.folder();
    if (folder == nullptr) return session.answer();
    const UniqueBstr taskName = Bstr(win32::Widen(name));
    UniqueCom<IRegisteredTask> task;
    const SchedulerAnswer found = AnswerOf("ITaskFolder::GetTask", folder->GetTask(taskName.get(), task.put()));
    if (found.kind != SchedulerAnswer::Kind::Done) return found;
    UniqueCom<IRunningTask> running;
    const HRESULT result = task->Run(NoArgument(), running.put());
    if (FAILED(result)) return Failed("IRegisteredTask::Run", result);
    return {};
}

}  // namespace sorvex
