#pragma once

#include <QString>

#include <functional>

namespace vek {

class TZipMaster;

// How a restore ended; only Restored replaced anything.
enum class RestoreOutcome {
    Restored,         // every file of the archive replaced its old one, or was added
    FolderUnusable,   // the target folder (detail) could not be created or written in
    FileHeld,         // a program holds the file detail open (a database attached to it)
    NothingToRestore, // the archive (detail) holds no file
    ExtractFailed,    // the engine reported a failure, which the component has shown
    EntryMissing,     // the engine did not write the entry detail
    SwapFailed,       // the file detail could not be replaced; the old files are back
    RollbackFailed,   // ... and not every old file could be put back: they are in detail
};

struct RestoreResult {
    RestoreOutcome outcome;
    QString detail;
};

// Exchanges the files at a and b in one step that a crash cannot split (on a file system
// that cannot, the old file waits at a + ".old" for a moment); when nothing is at b, moves a
// there. False when that fails.
using FileSwapper = std::function<bool(const QString &a, const QString &b)>;
bool SwapFiles(const QString &a, const QString &b);

// Makes the renames in folder last; false when it cannot.
bool SyncFolder(const QString &folder);

// Undoes what restores killed while they ran left in folder: the old files they had
// swapped out go back in place of the new ones, and their work folders are removed. Work
// folders of restores still running are left alone, and so are those whose new files are
// in use: held by a program, or changed since they were swapped in.
void RecoverKilledRestores(const QString &folder);

// Restores every file of the archive zip holds into folder (created when missing), all or
// nothing, so that a folder of database files is never left half old and half new; first
// it undoes what a killed restore left there. Each target that exists is locked (a
// non-blocking exclusive flock: an attached embedded Firebird database holds one) and
// stays locked to the end. The archive is extracted into a new work folder inside folder;
// only when the engine reported no failure and wrote every file is a journal written and
// each new file swapped with its old one, so that every target is whole at every moment,
// and when a swap fails every old file goes back. The work folder is removed in every case
// but RollbackFailed. zip's directory must have been read.
RestoreResult RestoreArchive(TZipMaster &zip, const QString &folder, const FileSwapper &swap = SwapFiles);

} // namespace vek
