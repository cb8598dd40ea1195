// SPDX-License-Identifier: MIT
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace orrelin {

// An empty name would open the program itself and resolve whatever it happens to export.
SharedLibrary::SharedLibrary(const char *soname)
    : Handle(soname && *soname ? dlopen(soname, RTLD_NOW | RTLD_LOCAL) : nullptr)
{}

void *SharedLibrary::Symbol(const char *name) const
{
    return Handle ? dlsym(Handle, name) : nullptr;
}

} // namespace orrelin
