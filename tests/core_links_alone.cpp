// Linked with every object of the core library and nothing of the toolkit:
// the link itself is the test. Running it reads and writes a small page
// without a view.
#include "document/TStorageObjectMain.h"
#include "reader/Parse.h"

#include <iostream>
#include <sstream>

int main()
{
    TStorageObjectMain page(nullptr, nullptr);
    std::istringstream in("<HTML><BODY><P>core</P></BODY></HTML>");
    Parse reader(in, &page, nullptr, 0);
    reader.ParseContent();
    std::ostringstream out;
    int column = 0;
    page.WriteHtml(out, std::string(), column);
    const bool written = out.str().find("core") != std::string::npos;
    if (!written)
        std::cerr << "the page came back as: " << out.str() << '\n';
    return written ? 0 : 1;
}
