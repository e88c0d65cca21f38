#pragma once
// Browse: the folder dialog a checklist window asks for its installation folder with.

#include "platform/FileSystem.h"
#include "platform/Prompts.h"

#include <string>
#include <string_view>

namespace sorvex {

// Shows the folder-browse dialog. `folder` is emptied first when it names no existing folder,
// otherwise it is pre-selected; it receives the chosen folder. True when one was chosen.
bool BrowseForFolder(FileSystem& files, Prompts& prompts, std::string_view prompt, std::string& folder,
                     WindowOwner owner);

}  // namespace sorvex
