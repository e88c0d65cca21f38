#pragma once
// What the walks of cleanup/ (measuring, sweeping) are handed.

#include "platform/FileSystem.h"
#include "platform/MessagePump.h"

#include <concepts>

namespace sorvex {

// What a walk uses: the file system it lists and deletes through, and the pump it keeps the
// windows answering with at every entry; taken from a provider of each or of both.
struct FolderWalk {
    FileSystem& files;
    MessagePump& pump;

    FolderWalk(FileSystem& fileSystem, MessagePump& messagePump) : files(fileSystem), pump(messagePump) {}
    // Not explicit: a window hands its services as they are.
    template <typename Provider>
        requires std::derived_from<Provider, FileSystem> && std::derived_from<Provider, MessagePump>
    FolderWalk(Provider& provider) : files(provider), pump(provider) {}
};

}  // namespace sorvex
