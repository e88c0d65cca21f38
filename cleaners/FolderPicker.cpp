#include "cleaners/FolderPicker.h"

namespace sorvex {

bool BrowseForFolder(FileSystem& files, Prompts& prompts, std::string_view prompt, std::string& folder,
                     WindowOwner owner) {
    if (!files.folderExists(folder)) folder.clear();
    const auto chosen = prompts.browseForFolder(owner, prompt, folder);
    if (!chosen) return false;
    folder = *chosen;
    return true;
}

}  // namespace sorvex
