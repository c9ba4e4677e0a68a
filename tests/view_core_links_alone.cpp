// Linked with every object of the view core, what it needs of the core
// library and the tests' platform stand-ins, and nothing of the toolkit, the
// windows or the dialogs: the link itself is the test. Running it opens a
// small page in a view over a stand-in window, paints it, asks for commands
// whose dialogs are not there and saves the page under a new name.
#include "platform/TFileDialog.h"
#include "platform/TProgramLauncher.h"
#include "resources/CommandIds.h"
#include "settings/TFontBuilder.h"
#include "support/TElementTestTree.h"
#include "support/TScriptedFileDialog.h"
#include "support/TTestDC.h"
#include "view/TViewDialogs.h"
#include "view/TViewHost.h"
#include "view/kvadWindowView.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

int failures = 0;

void Check(bool passed, const char* what)
{
    if (!passed) {
        std::cerr << "failed: " << what << '\n';
        ++failures;
    }
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main()
{
    char folderTemplate[] = "/tmp/quillfen-view-core-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr)
        return 2;
    const std::string folder = folderTemplate;
    const std::string page = folder + "/page.htm";
    const std::string saved = folder + "/saved.htm";
    std::ofstream(page, std::ios::binary) << "<HTML><BODY><P>view core</P></BODY></HTML>";

    TFontBuilder::Configure("Times New Roman", "Courier New", -16);
    int launches = 0;
    const TProgramLaunchHandler launcher =
        SetProgramLaunchHandler([&launches](const std::vector<std::string>&) {
            ++launches;
            return TLaunchResult::Started;
        });
    {
        TElementsTestWindow window;
        kvadWindowView view;
        view.SetWindow(&window);
        view.SetDocPath(page);
        view.SetupWindow();
        Check(view.GetRoot() != nullptr && !view.IsModified(), "the page is read");
        Check(view.GetApp() == nullptr && view.GetMainWindow() == nullptr &&
                  TViewHost::Installed() == nullptr,
              "no application");

        TTestDC dc;
        view.PaintClient(dc, TRect(TPoint(0, 0), window.client));
        Check(view.GetDocHeight() > 1, "the page is laid out");

        // Without the dialogs, Find opens nothing and Print is cancelled.
        view.ProcessCommand(CM_EDITFIND);
        Check(view.GetFindDialog() == nullptr, "Find opens no dialog");
        view.ProcessCommand(CM_FILEPRINT);
        Check(launches == 0, "Print, cancelled, starts no browser");

        TScriptedFileDialog dialog([&saved](TOpenSaveData& data) {
            data.fileName = saved;
            return true;
        });
        view.CmFileSaveAs();
        Check(FileText(saved).find("<P>view") != std::string::npos, "Save As writes the page");
        Check(view.GetDocPath() == saved, "the page takes its new name");
        view.SetWindow(nullptr);
    }
    SetProgramLaunchHandler(launcher);
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
