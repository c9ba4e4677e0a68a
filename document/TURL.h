#pragma once
// The value of every link and file reference of a page (HREF, SRC, ACTION,
// BACKGROUND). A link is kept split into scheme, host, port and path; a local
// link holds a full POSIX path, made from the link text against the folder of
// the page it belongs to, never against the process's current directory. It is
// written back relative to the folder of the page being saved.
//
// Case: the scheme and a split-off host are lower-cased when the link is set;
// paths, fragments, queries and mail addresses keep their case. Paths are
// compared ignoring case when a link is made relative.

#include <ostream>
#include <string>

class TLinkedPageMaker;

class TURL
{
  public:
    TURL();
    // The text becomes the path as it stands, unsplit and not made full.
    explicit TURL(const char* text);
    TURL(const TURL&) = default;
    TURL& operator=(const TURL&) = default;
    virtual ~TURL();

    // Parses link text, as typed or read from a page, into the fields; the
    // absolute flag is kept unless a scheme sets it. A relative local path is
    // made full against baseFolder (the folder of the page the link belongs
    // to, with a trailing '/'); with an empty baseFolder it stays as written.
    // A '\' is a separator. A scheme is recognised only at the start of the
    // text: "mailto:", "news:", or a name of two or more characters before
    // "://". Drive-letter paths of old pages ("c:/x.gif", "c|/x.gif") are kept
    // as written. Always answers 1.
    int SetText(const std::string& text, const std::string& baseFolder);

    // Parses link text read from a page, as SetText does, except for a link
    // the page wrote root-relative ("/cgi-bin/x", "/img/a.gif": no scheme and
    // one "/" in front) that names nothing on this machine. Such a link points
    // into the site the page is published on, not at a local file: it is kept
    // exactly as written and marked absolute, so that it is never made full
    // or relative. One that names a local file is a local path, as with
    // SetText. Always answers 1.
    int SetPageText(const std::string& text, const std::string& baseFolder);

    // The link as attribute text relative to pageFolder (a full path with a
    // trailing '/'; empty for none): "pics/a.gif" for /site/pics/a.gif against
    // /site/, "../b.gif" for /b.gif. Links with a scheme, drive-letter paths and
    // paths that are not full are written as they are. Always answers 1.
    int GetRelativeText(std::string& out, const std::string& pageFolder) const;

    // Writes the link as attribute text relative to pageFolder, without the
    // surrounding quotes (the element writes those). First lets the linked-page
    // step re-point the path (the fragment is taken off around it, so the step
    // sees the path alone). Adds the length written to column and answers it.
    int WriteValue(std::ostream& out, const std::string& pageFolder, int& column);

    // Makes sure that a local page or template this link names exists in
    // pageFolder and re-points the link at it. The generation itself is
    // installed with SetLinkedPageMaker by the code that can read and write
    // pages; without one, links are written as they are.
    void MakeLinkedPage(const std::string& pageFolder);

    // Installs maker (not owned; null for none) and answers the one installed
    // before.
    static TLinkedPageMaker* SetLinkedPageMaker(TLinkedPageMaker* maker);

    // The steps of SetText. Each takes its part off the front of text and
    // answers whether it found one.
    bool SplitScheme(std::string& text);
    bool SplitHost(std::string& text);
    bool SplitPort(std::string& text);

    // Set one field as given; answer whether it is not empty.
    bool SetPath(const std::string& path);
    bool SetMailtoAddress(const std::string& address);
    bool SetNewsGroup(const std::string& group);

    // A link that is absolute is never made full or relative.
    int SetAbsolute(int absolute);
    int IsAbsolute() const { return fAbsolute; }

    std::string* GetScheme() { return &fScheme; }
    std::string* GetHost() { return &fHost; }
    std::string* GetPort() { return &fPort; }
    std::string* GetPath() { return &fPath; }
    const std::string* GetScheme() const { return &fScheme; }
    const std::string* GetHost() const { return &fHost; }
    const std::string* GetPort() const { return &fPort; }
    const std::string* GetPath() const { return &fPath; }

  private:
    std::string fScheme; // lower case, without the ":" or "://" after it
    std::string fHost;   // for "mailto" and "news": the address or group, case kept
    std::string fPort;   // the port's digits
    std::string fPath;   // a local link: a full path, maybe with "?query" and "#fragment"
    int fAbsolute;       // set by a scheme or by the URL dialog
};

// The generation of linked pages, seen without the reader and the writers
// it needs.
class TLinkedPageMaker
{
  public:
    virtual ~TLinkedPageMaker() = default;
    // Called with the link (its path without the fragment) and the folder of
    // the page being saved; may change the path with SetPath.
    virtual void MakeLinkedPage(TURL& link, const std::string& pageFolder) = 0;
};
