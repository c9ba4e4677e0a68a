#pragma once
// What the page root and the image element do with their picture files:
// reading a picture file into the image library, building the bitmap that
// the pieces tile, and putting the file (copied or converted) beside a saved page.
//
// Files put beside a page come only from regular local files named by a full
// path, take only the base name of their source, and are never written
// through a symbolic link: a name already taken in the page's folder, by
// anything (a dangling link included), is left alone.

#include "platform/Types.h"

#include <memory>
#include <string>

class Group42Image;
class TViewServices;
class TURL;
struct TPixelImage;

class TBackgroundPicture
{
  public:
    // The size of the pieces a picture file is fed to the library in.
    static constexpr unsigned kPieceSize = 4096;

    // Reads the file at path into a new picture, in pieces, while the picture
    // is valid and not done. opened tells whether the file could be opened:
    // only a regular file named by a full path is (a device or a pipe could
    // block the program). Null when it was not; the picture may be invalid or
    // incomplete otherwise.
    static std::unique_ptr<Group42Image> Read(const std::string& path, bool& opened);
    // The picture of the file at path when it could be opened and read as a
    // picture with a size; null otherwise. view (may be null) shows the wait
    // cursor meanwhile.
    static std::unique_ptr<Group42Image> Load(const std::string& path, TViewServices* view);

    // The bitmap the pieces tile: the picture, its transparent parts in the
    // page colour (0xAARRGGBB, opaque everywhere). Asks the picture for its
    // mask and gives it back.
    static TPixelImage Compose(Group42Image& picture, COLORREF pageColor);

    // True when the link names a local file: no scheme, no host, a full path.
    static bool IsLocalLink(const TURL& link);
    // True when the link names a regular local file that may be copied.
    static bool IsCopyableSource(const TURL& link);

    // Where a file of sourcePath goes beside a page saved in pageFolder (a full
    // path with a trailing '/'): the folder and the source's base name. Empty
    // when the folder is not a full path or the source has no usable name.
    static std::string PathBeside(const std::string& pageFolder, const std::string& sourcePath);

    enum class TCopyResult {
        Copied, // target now holds the source's bytes
        Exists, // something of that name was already there; nothing changed
        Failed, // the copy could not be made; nothing changed
    };
    // Copies the regular file source to target when nothing of that name
    // exists there. The bytes go to a temporary file in target's folder first;
    // it takes target's name only when every byte was written, and never
    // replaces anything.
    static TCopyResult CopyIfAbsent(const std::string& source, const std::string& target);

    // A picture of at least this many pixels is written interlaced.
    static constexpr long long kInterlaceArea = 1000;
    // Writes picture as a GIF at target, interlaced from kInterlaceArea
    // pixels; the picture's type becomes GIF. The file is written beside and
    // renamed over target, so a link of that name is replaced, never written
    // through. On failure the picture keeps its type and false is answered.
    static bool WriteAsGif(Group42Image& picture, const std::string& target);

    // True when the file already at target is the source itself or a regular
    // file (not a link) holding the same bytes: the picture is already there.
    static bool HoldsSameFile(const std::string& source, const std::string& target);

    // Something (a file, a folder, a link, even a dangling one) has that name.
    static bool NameTaken(const std::string& path);
};
