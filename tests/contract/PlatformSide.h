#pragma once
// Where the platform's contract suite meets one provider: the concerns it holds to the contract,
// and the means to lay out, on that provider's own system, what a test reads. The suite is built
// twice from one source: natively against the test provider (FakeSide.cpp) and with MinGW against
// the Win32 provider, run under Wine (Win32Side.cpp).

#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sorvex::contract {

// The two views of HKEY_LOCAL_MACHINE on 64-bit Windows.
enum class View { Bit32, Bit64 };

class Side {
public:
    virtual ~Side() = default;

    virtual FileSystem& files() = 0;
    virtual Registry& registry() = 0;
    virtual Settings& settings() = 0;

    // An empty folder of the test's own, an absolute Windows path ending in a backslash; what the
    // makers below lay lies in it and goes with the side.
    virtual const std::string& scratch() const = 0;
    // Each makes the folders above the new entry.
    virtual void makeFolder(const std::string& path) = 0;
    virtual void makeFile(const std::string& path, std::string_view bytes) = 0;
    // A file of `size` bytes that takes no room on the disk.
    virtual void makeSizedFile(const std::string& path, std::uint64_t size) = 0;
    // The read-only, hidden, system and archive bits of an entry, in place of those it has.
    virtual void setAttributes(const std::string& path, std::uint32_t bits) = 0;
    // A link at `link` to the folder `target` (a host symlink on either side).
    virtual void makeFolderLink(const std::string& link, const std::string& target) = 0;
    // A link at `link` to the file `target` (a host symlink on either side).
    virtual void makeFileLink(const std::string& link, const std::string& target) = 0;

    // A key path below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER that is the test's own (no
    // leading backslash); the keys made below it go with the side.
    virtual const std::string& registryKey() const = 0;
    // A text value (REG_SZ); `view` is that of HKEY_LOCAL_MACHINE, the current user has one.
    virtual void setRegistryText(RegistryRoot root, View view, const std::string& keyPath, const std::string& name,
                                 const std::string& text) = 0;
    // Set for the process while the side lives.
    virtual void setEnvironment(const std::string& name, const std::string& value) = 0;
};

// The side this build of the suite holds to the contract.
std::unique_ptr<Side> MakeSide();

}  // namespace sorvex::contract
