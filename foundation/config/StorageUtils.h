#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/Task.h"

namespace OrrenvaleSDK::Utilities {

// One text file by a path relative to the persistent-data folder ("Orrenvale/clientConfiguration.json"):
// an atomic save, and a read that can seed a missing file from the copy shipped at the same relative
// path in the streaming folder. The file work runs on the worker pool; every task completes on the
// main thread. Relative paths use "/" and are joined to their folder by std::filesystem's rule (an
// absolute second part replaces the first); they come from code, never from outside input.
class StorageUtils {
public:
    // The folders of DataFolders::Current(), read at each call so that tests can move them.
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path StreamingAssetsPath();
    static std::filesystem::path TempPath();

    // Replaces the whole file (its folder is created when missing). A reader, or the next start after
    // a crash, finds the old text or the new one, never a mix and never no file. Saves of one path
    // land in call order: a save that would finish after a later one of the same path is dropped, so
    // the newest text is what stays. I/O failures fail the task with Runtime::IoException; the file
    // then keeps what it had.
    static Runtime::Task<> SaveToPersistentData(std::string filePath, std::string contents);

    // The file's text (UTF-8; a byte-order mark selects the encoding), or none when it does not exist
    // and is not seeded. With seeding, a missing file is first copied from the streaming folder; a
    // missing or unreadable shipped copy fails the task with Runtime::IoException and creates nothing.
    // Read errors of an existing file fail the task too.
    static Runtime::Task<std::optional<std::string>> ReadTextFromPersistentData(std::string path,
                                                                                bool trySeedingFromStreamingAssets);

    // Copies a shipped file byte for byte, creating the destination's folders. The source is read
    // completely before anything is written, and the destination is replaced atomically, so a failed
    // or partial read never leaves a file behind. Ordered with the saves of the same destination.
    static Runtime::Task<> CopyStreamingAssetToPersistentData(std::string sourcePath, std::string destinationPath);

    // Copies a file that could not be read to a name beside it, "<path>.unreadable", before anything
    // replaces it: the copy is all that is left of the player's data once the file is written again.
    // A name that holds a copy kept at an earlier start is never overwritten: the copy goes to
    // "<path>.unreadable.2", ".3" and so on, while the same bytes found again reuse the name that holds
    // them. The copy is on disk, complete, when the task ends; the file itself is left as it is. The
    // task's value is the copy's path relative to the persistent-data folder. I/O failures fail the
    // task with Runtime::IoException.
    static Runtime::Task<std::string> KeepAsideInPersistentData(std::string path);

    // Called on the worker of each save just before it writes (tests hold saves back with it to make
    // them finish out of order). Empty: none.
    using SaveHook = std::function<void(const std::filesystem::path& target, std::string_view contents)>;
    static void SetBeforeSaveHookForTests(SaveHook hook);
};

}  // namespace OrrenvaleSDK::Utilities
