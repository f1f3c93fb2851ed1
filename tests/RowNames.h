#pragma once

// Table rows show as their names in test listings, not as byte dumps: a test file brings this
// into the namespace of its row types with `using curv::test::PrintTo;`, where GoogleTest's
// printer finds it.

#include <ostream>

namespace curv::test {

template <typename Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace curv::test
