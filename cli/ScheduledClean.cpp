#include "cli/ScheduledClean.h"

#include "cli/ArgumentQuoting.h"

#include <cstdio>

namespace sorvex::cli {

namespace {

constexpr const char* kWeekdayElements[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

std::string TwoDigits(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string XmlText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string Element(std::string_view name, std::string_view text) {
    std::string element(1, '<');
    element.append(name).append(1, '>').append(XmlText(text)).append("</").append(name).append(1, '>');
    return element;
}

std::string TriggerXml(const ScheduleTime& when, const std::string& user) {
    if (when.trigger == ScheduleTime::Trigger::AtLogon)
        return "<LogonTrigger>" + Element("Enabled", "true") + Element("UserId", user) + "</LogonTrigger>";
    // A start in the past: the calendar repeats from it, at that time of day.
    const std::string start = "2000-01-03T" + TwoDigits(when.hour) + ":" + TwoDigits(when.minute) + ":00";
    const std::string schedule =
        when.trigger == ScheduleTime::Trigger::Daily
            ? "<ScheduleByDay>" + Element("DaysInterval", "1") + "</ScheduleByDay>"
            : "<ScheduleByWeek>" + Element("WeeksInterval", "1") + "<DaysOfWeek><" + kWeekdayElements[when.weekday] +
                  "/></DaysOfWeek></ScheduleByWeek>";
    return "<CalendarTrigger>" + Element("StartBoundary", start) + Element("Enabled", "true") + schedule +
           "</CalendarTrigger>";
}

}  // namespace

std::string TaskName(const Request& request) {
    std::string name = CommandLineName(*request.product);
    const ScheduleTime& when = request.when;
    switch (when.trigger) {
    case ScheduleTime::Trigger::AtLogon: return name + "-logon";
    case ScheduleTime::Trigger::Weekly: name += std::string("-weekly-") + kWeekdayWords[when.weekday]; break;
    case ScheduleTime::Trigger::Daily: name += "-daily"; break;
    }
    return name + "-" + TwoDigits(when.hour) + TwoDigits(when.minute);
}

std::vector<std::string> ScheduledCleanArguments(const Request& request, const std::string& log) {
    std::vector<std::string> words = {"clean", CommandLineName(*request.product)};
    for (const std::string& category : request.categories) words.insert(words.end(), {"--category", category});
    if (request.recommended) words.push_back("--recommended");
    if (request.all) words.push_back("--all");
    words.insert(words.end(), {"--yes", "--summary", "--json", "--quiet"});
    if (!log.empty()) words.insert(words.end(), {"--log", log});
    return words;
}

std::string TaskXml(const TaskDefinition& task) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                      "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n";
    xml += "  <RegistrationInfo>" + Element("Description", "Sorvex: " + CommandLineOf(task.arguments)) + "</RegistrationInfo>\n";
    xml += "  <Triggers>" + TriggerXml(*task.when, task.user) + "</Triggers>\n";
    xml += "  <Principals><Principal id=\"Author\">" + Element("LogonType", "InteractiveToken") +
           Element("RunLevel", "LeastPrivilege") + "</Principal></Principals>\n";
    xml += "  <Settings>" + Element("MultipleInstancesPolicy", "IgnoreNew") + Element("DisallowStartIfOnBatteries", "true") +
           Element("StopIfGoingOnBatteries", "true") + Element("AllowHardTerminate", "true") +
           Element("StartWhenAvailable", "false") + Element("AllowStartOnDemand", "true") + Element("Enabled", "true") +
           Element("ExecutionTimeLimit", kTaskTimeLimit) + "</Settings>\n";
    xml += "  <Actions Context=\"Author\"><Exec>" + Element("Command", task.program) +
           Element("Arguments", CommandLineOf(task.arguments)) + "</Exec></Actions>\n";
    return xml + "</Task>\n";
}

}  // namespace sorvex::cli
