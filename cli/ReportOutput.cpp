#include "cli/ReportOutput.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace sorvex::cli {

namespace {

using nlohmann::ordered_json;

// ordered_json keeps the keys in the order they are written here, so the document's layout follows
// the code.
ordered_json FiguresJson(const Figures& figures) { return {{"files", figures.files}, {"bytes", figures.bytes}}; }

ordered_json LeftJson(const std::vector<LeftLine>& lines) {
    // Made an array from the start, so a list without entries is written as [] and not as null.
    ordered_json list = ordered_json::array();
    for (const LeftLine& line : lines) list.push_back({{"path", line.path}, {"reason", line.reason}});
    return list;
}

ordered_json ProductJson(const ProductReport& product) {
    ordered_json places = ordered_json::array();
    for (const ProductPlace& place : product.places)
        places.push_back({{"role", place.role}, {"folder", place.folder}, {"foundBy", place.foundBy}, {"source", place.source}});
    ordered_json json = {{"id", product.id}, {"name", product.name}, {"found", product.found}, {"places", places}};
    // The key is present only when there is something to say, so readers must not count on it.
    if (!product.problem.empty()) json["problem"] = product.problem;
    return json;
}

ordered_json CategoryJson(const CategoryReport& category, bool summary) {
    ordered_json files = ordered_json::array();
    for (const FileLine& file : category.files) files.push_back({{"path", file.path}, {"bytes", file.bytes}});
    ordered_json json = {{"number", category.number}, {"name", category.name}};
    if (category.planned) {
        json["files"] = category.planned->files;
        json["bytes"] = category.planned->bytes;
        if (!summary) json["paths"] = files;
        json["kept"] = LeftJson(category.kept);
    }
    return json;
}

// How a place was found, in the words the plain report uses; the JSON keeps the names scripts match.
std::string_view FoundByText(std::string_view foundBy) {
    // A name not listed here is shown unchanged, so a new way of finding a place still appears in
    // the text, only untranslated.
    if (foundBy == "registry") return "注册表";
    if (foundBy == "settingsFile") return "配置文件";
    if (foundBy == "environment") return "环境变量";
    return foundBy;
}

void FiguresLine(std::ostringstream& out, std::string_view label, const Figures& figures) {
    out << label << figures.files << " 个文件，" << figures.bytes << " 字节\n";
}

// The indent goes before each path and may hold words as well as spaces; the kept files use it for
// their label.
void LeftLines(std::ostringstream& out, const std::vector<LeftLine>& lines, std::string_view indent) {
    for (const LeftLine& line : lines) out << indent << line.path << "（" << line.reason << "）\n";
}

ordered_json ReportDocument(const Report& report) {
    ordered_json json = {{"command", report.command}, {"exitCode", static_cast<int>(report.exitCode)}};
    if (!report.message.empty()) json["message"] = report.message;
    ordered_json products = ordered_json::array();
    for (const ProductReport& product : report.products) products.push_back(ProductJson(product));
    json["products"] = products;
    if (report.command == "analyze" || report.command == "clean" || report.command.empty()) {
        ordered_json categories = ordered_json::array();
        for (const CategoryReport& category : report.categories) categories.push_back(CategoryJson(category, report.summary));
        json["categories"] = categories;
        if (report.planned) json["planned"] = FiguresJson(*report.planned);
        if (report.failAbove) {
            const bool above = report.planned && report.planned->bytes > *report.failAbove;
            json["failAbove"] = {{"bytes", *report.failAbove}, {"exceeded", above}};
        }
    }
    if (report.command == "clean") {
        json["dryRun"] = report.dryRun;
        if (report.sweep) {
            json["deleted"] = FiguresJson(report.sweep->deleted);
            json["left"] = LeftJson(report.sweep->left);
        }
    }
    return json;
}

}  // namespace

// A name that is not valid UTF-8 is written with U+FFFD rather than failing the whole report.
std::string ReportJson(const Report& report) {
    return ReportDocument(report).dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

std::string ReportJsonLine(const Report& report) {
    return ReportDocument(report).dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

std::string ReportText(const Report& report, bool withFiles) {
    std::ostringstream out;
    for (const ProductReport& product : report.products) {
        out << product.name << "（" << product.id << "）：" << (product.found ? "已找到" : "未找到") << "\n";
        for (const ProductPlace& place : product.places) {
            out << "  " << place.role << "：" << (place.folder.empty() ? "-" : place.folder) << "\n"
                << "    来自" << FoundByText(place.foundBy) << "：" << place.source << "\n";
        }
        if (!product.problem.empty()) out << "  " << product.problem << "\n";
    }
    for (const CategoryReport& category : report.categories) {
        out << "  " << category.number << " " << category.name;
        if (category.planned) out << "：" << category.planned->files << " 个文件，" << category.planned->bytes << " 字节";
        out << "\n";
        if (withFiles) {
            for (const FileLine& file : category.files) out << "      " << file.path << "  " << file.bytes << "\n";
            LeftLines(out, category.kept, "      保留 ");
        }
    }
    if (report.planned) FiguresLine(out, "计划删除：", *report.planned);
    if (report.failAbove) out << "界限：" << *report.failAbove << " 字节\n";
    if (report.sweep) {
        FiguresLine(out, "已删除：", report.sweep->deleted);
        if (!report.sweep->left.empty()) {
            out << "未能删除 " << report.sweep->left.size() << " 项：\n";
            LeftLines(out, report.sweep->left, "  ");
        }
    }
    if (!report.message.empty()) out << report.message << "\n";
    return out.str();
}

}  // namespace sorvex::cli
