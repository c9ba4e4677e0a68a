#include "shell/EntryFunction.h"

#include "document/TAppServices.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TInstanceLock.h"
#include "shell/kvadApp.h"

#include <exception>

const char UniqueMutexName[] = "Ombrel's FENO Unique Mutex";

namespace
{
// Kept as the platform hands them over; nothing reads them.
int gArgc = 0;
char** gArgv = nullptr;
} // namespace

int QuillfenMainWith(int argc, char** argv, const std::function<int()>& runApplication)
{
    gArgc = argc;
    gArgv = argv;
    // The lock comes before the application object, so a refused second
    // instance never reads or writes the settings file.
    TInstanceLock lock(UniqueMutexName);
    if (lock.Result() == TInstanceLock::AlreadyHeld) {
        ShowMessageBox("Cannot run multiple copies of Quillfen", ProgramTitle,
                       MB_OK | MB_ICONWARNING);
        return -1;
    }
    try {
        int result = runApplication();
        lock.Release();
        return result;
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), "Exception", MB_OK);
    } catch (...) {
        ShowMessageBox("Unknown exception", "Exception", MB_OK);
    }
    lock.Release();
    return -1;
}

int QuillfenMain(int argc, char** argv)
{
    return QuillfenMainWith(argc, argv, [] {
        kvadApp app(ProgramPath());
        return app.Run();
    });
}
