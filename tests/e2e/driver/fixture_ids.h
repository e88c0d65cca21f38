#pragma once
// The fixture window's control ids, shared by the fixture and the self-test that drives it.

namespace e2e::fixture {

enum : int {
    IdGreet = 101,
    IdLabel,
    IdList,
    IdOpenSecond,
    IdLongText,
    IdDisabled,
    IdHidden,
    IdGroup,
    IdInGroup,
    IdTabs,
};

}  // namespace e2e::fixture
