#pragma once
// Opening a file that must be a regular file. A named pipe or a device put
// where a page, a picture or a settings file is expected would block a plain
// open (a pipe without a writer) or give bytes without end (/dev/zero); these
// helpers open without waiting and refuse anything but a regular file.

#include <string>

enum class TOpenResult {
    Opened,     // a regular file, open for reading
    Failed,     // nothing there, or it cannot be opened (errno tells why)
    NotRegular, // something is there, but no regular file: a pipe, a device, a folder
};

// Whether a symbolic link at the path itself is followed.
enum class TLinkRule { Follow, Refuse };

// Opens path read-only (close-on-exec, never the controlling terminal) without
// blocking on the open, then refuses what is not a regular file. The
// descriptor answered reads as a blocking one; -1 unless result is Opened.
// With TLinkRule::Refuse a symbolic link at path fails.
int OpenRegularFile(const std::string& path, TLinkRule links = TLinkRule::Follow,
                    TOpenResult* result = nullptr);
