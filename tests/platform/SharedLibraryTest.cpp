// SPDX-License-Identifier: MIT
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

// Declared, never defined: no library exports it.
extern "C" int orrelin_function_nowhere(int);

namespace orrelin {
namespace {

// Used by the lookup cases and by the MissingLibrary table alike; both rely on no library of this
// name being installed.
constexpr const char *MissingSoname = "liborrelin-nowhere.so.0";

TEST(SharedLibraryTest, ResolvesOnlyWhatTheLibraryExports)
{
    // Loaded and Found are separate because a library can open and still lack the function, as
    // libc does in the second row. An empty and a null name must both count as not loaded.
    const struct {
        const char *Soname;
        const char *Function;
        bool Loaded;
        bool Found;
    } cases[] = {
        {"libc.so.6", "strlen", true, true},     {"libc.so.6", "orrelin_function_nowhere", true, false},
        {MissingSoname, "strlen", false, false}, {"", "strlen", false, false},
        {nullptr, "strlen", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Soname) + " " + c.Function);
        const SharedLibrary library(c.Soname);
        EXPECT_EQ(library.IsLoaded(), c.Loaded);
        EXPECT_EQ(library.Symbol(c.Function) != nullptr, c.Found);
        // A stale pointer is cleared, never left to be called.
        auto *function = &::strlen;
        EXPECT_EQ(library.Resolve(c.Function, function), c.Found);
        if (c.Found)
            EXPECT_EQ(function("four"), 4U);
        else
            EXPECT_EQ(function, nullptr);
    }
}

// Each list applies F to its names, and the table macro turns the list into members that are
// called by those names.
#define LIBC_FUNCTIONS(F) F(strlen) F(strcmp)
// One function that exists and one that does not, so the table as a whole must be refused.
#define LIBC_AND_MISSING_FUNCTIONS(F) F(strlen) F(orrelin_function_nowhere)

struct Libc {
    static constexpr const char *Soname = "libc.so.6";
    ORRELIN_FUNCTION_TABLE(LIBC_FUNCTIONS)
};
struct LibcWithMissingFunction {
    static constexpr const char *Soname = "libc.so.6";
    ORRELIN_FUNCTION_TABLE(LIBC_AND_MISSING_FUNCTIONS)
};
struct MissingLibrary {
    static constexpr const char *Soname = MissingSoname;
    ORRELIN_FUNCTION_TABLE(LIBC_FUNCTIONS)
};

TEST(SharedLibraryTest, TableIsThereOnlyWhenEveryFunctionIs)
{
    const Libc *libc = LibraryFunctions<Libc>();
    ASSERT_NE(libc, nullptr);
    EXPECT_EQ(libc->strlen("four"), 4U);
    EXPECT_EQ(libc->strcmp("a", "a"), 0);
    // The same table on every call: the library is opened once.
    EXPECT_EQ(LibraryFunctions<Libc>(), libc);

    EXPECT_EQ(LibraryFunctions<LibcWithMissingFunction>(), nullptr);
    EXPECT_EQ(LibraryFunctions<MissingLibrary>(), nullptr);
    // Asked a second time, a library that failed to load must still give null and not a
    // half-filled table.
    EXPECT_EQ(LibraryFunctions<MissingLibrary>(), nullptr);
}

} // namespace
} // namespace orrelin
