#pragma once
// The registry of the test provider: in-memory keys and text values, looked up the way Windows
// looks them up (key paths and value names without regard to letter case, machine-wide keys in
// the 32-bit view first, then in the 64-bit one).

#include "platform/Registry.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <compare>
#include <utility>

namespace sorvex::test {

// The two views of HKEY_LOCAL_MACHINE on 64-bit Windows; the current user's keys have one.
enum class RegistryView { Bit32, Bit64 };

class TestRegistry : public virtual Registry {
public:
    // A machine-wide key or value is made in the 32-bit view, where the QQ programs' live,
    // unless another view is named.
    // Makes the key (and every key above it) exist, without values.
    void addRegistryKey(RegistryRoot root, std::string_view keyPath, RegistryView view = RegistryView::Bit32);
    void setRegistryValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                          std::string_view text, RegistryView view = RegistryView::Bit32);
    // Null when neither the key nor any key below it was made.
    std::unique_ptr<RegistryKey> openRegistryKey(RegistryRoot root, std::string_view keyPath) override;

    using Values = std::map<std::string, std::string>;  // by folded value name

private:
    // The key in one view; null when neither it nor any key below it was made there.
    std::unique_ptr<RegistryKey> openIn(RegistryRoot root, RegistryView view, const std::string& foldedPath) const;

    struct Place {
        RegistryRoot root;
        RegistryView view;
        std::string path;  // folded
        friend auto operator<=>(const Place&, const Place&) = default;
    };
    static Place PlaceOf(RegistryRoot root, RegistryView view, std::string_view keyPath);
    std::map<Place, Values> keys_;
};

}  // namespace sorvex::test
