// The contract suite against the test provider of tests/fakes/, natively.
#include "PlatformSide.h"

#include "fakes/TestServices.h"

#include <filesystem>

namespace sorvex::contract {

namespace {

class FakeSide final : public Side {
public:
    FileSystem& files() override { return sys_; }
    Registry& registry() override { return sys_; }
    Settings& settings() override { return sys_; }

    const std::string& scratch() const override { return scratch_; }
    void makeFolder(const std::string& path) override { sys_.makeFolder(path); }
    void makeFile(const std::string& path, std::string_view bytes) override { sys_.makeFile(path, bytes); }
    void makeSizedFile(const std::string& path, std::uint64_t size) override { sys_.makeSparseFile(path, size); }
    void setAttributes(const std::string& path, std::uint32_t bits) override { sys_.setAttributes(path, bits); }
    void makeFolderLink(const std::string& link, const std::string& target) override {
        sys_.makeFolderLink(link, target);
    }
    void makeFileLink(const std::string& link, const std::string& target) override {
        std::filesystem::create_symlink(sys_.hostPath(target), sys_.hostPath(link));
    }

    const std::string& registryKey() const override { return registryKey_; }
    void setRegistryText(RegistryRoot root, View view, const std::string& keyPath, const std::string& name,
                         const std::string& text) override {
        sys_.setRegistryValue(root, keyPath, name, text,
                              view == View::Bit32 ? test::RegistryView::Bit32 : test::RegistryView::Bit64);
    }
    void setEnvironment(const std::string& name, const std::string& value) override {
        sys_.setEnvironment(name, value);
    }

private:
    test::TestServices sys_;
    std::string scratch_ = "C:\\Users\\tester\\AppData\\Local\\Temp\\contract\\";
    std::string registryKey_ = "SOFTWARE\\SorvexContract";
};

}  // namespace

std::unique_ptr<Side> MakeSide() { return std::make_unique<FakeSide>(); }

}  // namespace sorvex::contract
