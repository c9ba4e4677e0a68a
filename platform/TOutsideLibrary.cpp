/*
 * Builds one absolute path from a folder and the translated file name, loads it, and leaves the
 * handle null on any failure, which later lookups and the destructor check for.
 */
#include "platform/TOutsideLibrary.h"

#include "platform/Paths.h"
#include "platform/Strings.h"

#include <dlfcn.h>

TOutsideLibrary::TOutsideLibrary(const std::string& oldName)
{
    Load(FolderOf(ProgramPath()), oldName);
}

TOutsideLibrary::TOutsideLibrary(const std::string& folder, const std::string& oldName)
{
    Load(folder, oldName);
}

TOutsideLibrary::~TOutsideLibrary()
{
    if (fHandle)
        dlclose(fHandle);
}

std::string TOutsideLibrary::LinuxFileName(const std::string& oldName)
{
    if (EndsWithNoCase(oldName, ".dll"))
        return oldName.substr(0, oldName.size() - 4) + ".so";
    return oldName + ".so";
}

void TOutsideLibrary::Load(const std::string& folder, const std::string& oldName)
{
    // Only a path with a '/' keeps dlopen from searching; an absolute one also
    // keeps the current directory out of it.
    if (!IsAbsolutePath(folder))
        return;
    fPath = JoinPath(folder, LinuxFileName(oldName));
    if (!IsRegularFile(fPath))
        return;
    // RTLD_NOW resolves the library's undefined functions here, so an unmet one fails the load
    // instead of a later call; RTLD_LOCAL keeps its symbols from serving libraries loaded
    // afterwards.
    fHandle = dlopen(fPath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void (*TOutsideLibrary::FindExport(const char* name) const)()
{
    if (!fHandle)
        return nullptr;
    return reinterpret_cast<void (*)()>(dlsym(fHandle, name));
}

// Passing null opens the main program itself; the destructor's dlclose balances this reference.
TProgramModule::TProgramModule() : fHandle(dlopen(nullptr, RTLD_LAZY)) {}

TProgramModule::~TProgramModule()
{
    if (fHandle)
        dlclose(fHandle);
}
