#pragma once
// Saving a page carries the pages and templates it links to into its folder.
// While a local link to a ".htm", ".html" or ".tpl" file is written, the link
// is pointed at the page of the same base name in the folder of the page being
// saved; when no page of that name is there yet, the linked file is read with
// the HTML reader into a page root without a view and written there, its own
// links relative to the same folder, so the pages it links to are carried over
// by the same rule. A template becomes a page (".html" with the HTML-extension
// setting, else ".htm") the first time a page linking to it is saved.
//
// Safety: only regular local files named by a full path are read; a generated
// page takes only the base name of its source; a name already taken in the
// folder (a file, a folder, a symbolic link, even a dangling one) is never
// written: the link is pointed at an existing regular file of that name and
// otherwise left as it was. A generated page reaches its name only when every
// byte is written, and never replaces anything. Links inside a linked page are
// read against that page's own folder; the current directory is never used.
//
// Bounds: a page is generated at most once while another one is being
// generated (a page linking to itself, or a cycle of pages, is only
// re-pointed), and generation nests at most kMaxDepth pages deep.

#include <string>

class TURL;

class TLinkedPage
{
  public:
    // Linked pages generated inside one another at most; a link met deeper
    // is written as it is.
    static constexpr int kMaxDepth = 32;

    // Installs MakeLinkedPage as the step every link runs while it is written.
    static void Install();

    // Makes sure the page that link names exists in pageFolder (a full path
    // with a trailing '/') and re-points link at it. link's path holds no
    // fragment here. Links of other kinds, and links whose page cannot be read
    // or written, are left as they are; nothing is reported.
    static void MakeLinkedPage(TURL& link, const std::string& pageFolder);

    // Where the page that link names goes in pageFolder: the folder, the
    // link's base name and its extension, ".tpl" replaced by ".html" or
    // ".htm". Empty for a link that is not handled: one with a scheme, host
    // or port, a path that is not full, or another extension.
    static std::string TargetOf(const TURL& link, const std::string& pageFolder);

    // Reads the page or template at source and writes it as a page at target,
    // its links written relative to pageFolder. False, with nothing written at
    // target, when source is no readable regular file, target's name is taken
    // (found only once the page is written) or the page cannot be written.
    static bool Generate(const std::string& source, const std::string& target,
                         const std::string& pageFolder);
};
