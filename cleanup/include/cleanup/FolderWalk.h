#pragma once
// What the walks of cleanup/ (measuring, sweeping) are handed.

#include "cleanup/WalkThreads.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"

#include <algorithm>
#include <concepts>

namespace sorvex {

// What a walk uses: the file system it lists and deletes through, the pump that keeps the windows
// answering while it runs, and where it asks to run (WalkThreads.h).
struct FolderWalk {
    FileSystem& files;
    MessagePump& pump;
    WalkThreads threads;

    FolderWalk(FileSystem& fileSystem, MessagePump& messagePump,
               WalkThreads asked = WalkThreads::OffTheCallingThread())
        : files(fileSystem), pump(messagePump), threads(asked) {}
    // Not explicit: a window hands its services as they are, and walks off its thread.
    template <typename Provider>
        requires std::derived_from<Provider, FileSystem> && std::derived_from<Provider, MessagePump>
    FolderWalk(Provider& provider) : FolderWalk(provider, provider) {}

    // The workers the walk gets: as many as it asks for, as far as the file system allows.
    unsigned workers() const { return std::min(threads.workers, files.workerThreadsAllowed()); }
};

}  // namespace sorvex
