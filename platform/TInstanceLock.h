#pragma once
// The single-instance rule's lock: a per-user lock file named after the
// program's mutex name, held for the life of the object. The file lives in
// $XDG_RUNTIME_DIR, else in /tmp/quillfen-<uid> (made private to the user).

#include <string>

class TInstanceLock
{
  public:
    enum TResult {
        Acquired,    // this process is the only instance
        AlreadyHeld, // another process holds the lock
        Unavailable, // the lock file could not be made: run without the check
    };

    explicit TInstanceLock(const std::string& name);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    TResult Result() const { return fResult; }
    // Lets the lock go before destruction (the mutex handle closed).
    void Release();
    const std::string& Path() const { return fPath; }

  private:
    std::string fPath;
    int fFd = -1;
    TResult fResult = Unavailable;
};
