#pragma once
// An outside library loaded at run time. It is looked for only in one folder
// given by absolute path (the program's own folder unless told otherwise),
// never searched for along the loader's paths or in the current directory,
// and its file name is the library's old name with ".so" in place of ".dll".
// The library is unloaded when the object goes.

#include <string>

class TOutsideLibrary
{
  public:
    // oldName as the program has always named it ("Vostery.dll").
    explicit TOutsideLibrary(const std::string& oldName);
    // The same in folder, which must be an absolute path; a relative folder
    // loads nothing.
    TOutsideLibrary(const std::string& folder, const std::string& oldName);
    ~TOutsideLibrary();
    TOutsideLibrary(const TOutsideLibrary&) = delete;
    TOutsideLibrary& operator=(const TOutsideLibrary&) = delete;

    bool IsLoaded() const { return fHandle != nullptr; }
    // The absolute path looked for ("" when the folder was not absolute);
    // messages about a missing library name this file.
    const std::string& GetPath() const { return fPath; }

    // The exported function name as type F (a C function pointer type), or
    // null when the library is not loaded or does not export it.
    template <typename F> F GetFunction(const char* name) const
    {
        return reinterpret_cast<F>(FindExport(name));
    }

    // "Name.dll" -> "Name.so"; a name without ".dll" (in any case) gets ".so" added.
    static std::string LinuxFileName(const std::string& oldName);

  private:
    void Load(const std::string& folder, const std::string& oldName);
    void (*FindExport(const char* name) const)();

    std::string fPath;
    void* fHandle = nullptr; // the loader's handle; never leaves this class
};

// The program's own module, held open while the object lives: the handle an
// outside library's exports take as the calling program's instance. Null when
// the loader refuses; the program only hands it on.
class TProgramModule
{
  public:
    TProgramModule();
    ~TProgramModule();
    TProgramModule(const TProgramModule&) = delete;
    TProgramModule& operator=(const TProgramModule&) = delete;

    void* Handle() const { return fHandle; }

  private:
    void* fHandle = nullptr; // the loader's handle of the program itself
};
