#pragma once
// The system clipboard on Qt: installed once at start-up as the clipboard
// behind TClipboard::Get.
void InstallQtClipboard();
