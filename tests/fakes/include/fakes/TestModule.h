#pragma once
// The program's own file in the test provider: its path, version blocks and strings as set.

#include "platform/Module.h"

#include <map>
#include <string>
#include <string_view>

namespace sorvex::test {

class TestModule : public virtual Module {
public:
    void setExecutablePath(std::string path) { executablePath_ = std::move(path); }
    // The version block of the file a path names, however the path spells it.
    void setFileVersion(std::string_view path, FileVersion version);
    void setString(unsigned id, std::string text) { strings_[id] = std::move(text); }

    std::string executablePath() override { return executablePath_; }
    std::optional<FileVersion> fileVersion(std::string_view path) override;
    std::string loadString(unsigned id) override;

private:
    std::string executablePath_ = "C:\\Program Files\\Sorvex\\Sorvex.exe";
    std::map<std::string, FileVersion> versions_;  // by folded normal path
    std::map<unsigned, std::string> strings_;
};

}  // namespace sorvex::test
