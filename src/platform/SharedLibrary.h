// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

namespace orrelin {

// A shared library opened by its soname (RTLD_NOW | RTLD_LOCAL) when constructed, so a program
// that never needs it never pays for loading it and its dependencies. It is never closed: the
// functions it hands out stay valid for the program's life. A library that cannot be opened
// resolves nothing. Keep one in a function-local static to open it once, safely across threads.
class SharedLibrary {
public:
    explicit SharedLibrary(const char *soname);
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    [[nodiscard]] bool IsLoaded() const { return Handle != nullptr; }

    // The address of the exported symbol name, or null when it or the library is missing.
    [[nodiscard]] void *Symbol(const char *name) const;

    // Points function at the exported function name, typed by the caller (from the library's own
    // header); returns whether it was found.
    template <typename Function> bool Resolve(const char *name, Function *&function) const
    {
        function = reinterpret_cast<Function *>(Symbol(name));
        return function != nullptr;
    }

private:
    void *Handle = nullptr;
};

// The functions of a table made with ORRELIN_FUNCTION_TABLE, from the library Table::Soname opened
// on the first call; null when the library or any of the functions is missing.
template <typename Table> [[nodiscard]] const Table *LibraryFunctions()
{
    static const std::optional<Table> table = []() -> std::optional<Table> {
        static const SharedLibrary library(Table::Soname);
        Table functions;
        if (!functions.Resolve(library))
            return std::nullopt;
        return functions;
    }();
    return table ? &*table : nullptr;
}

} // namespace orrelin

// The members of a struct of pointers to a library's functions, each named and typed as the
// library's own header declares it. LIST(F) is an X-macro that calls F(function) for each one.
#define ORRELIN_FUNCTION_TABLE(LIST)                                                                         \
    LIST(ORRELIN_FUNCTION_POINTER)                                                                           \
    bool Resolve(const ::orrelin::SharedLibrary &library)                                                    \
    {                                                                                                        \
        return true LIST(ORRELIN_RESOLVE_FUNCTION);                                                          \
    }
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names the member being declared.
#define ORRELIN_FUNCTION_POINTER(function) decltype(&::function) function = nullptr;
#define ORRELIN_RESOLVE_FUNCTION(function) &&library.Resolve(#function, function)
