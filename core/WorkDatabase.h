#pragma once

#include <QString>

namespace vek {

// The working database "Temp/VEKTMP.GDB" in the home folder.
QString WorkDatabasePath();
// The empty template database installed with the program.
QString TemplateDatabasePath();

// Creates the folder "Temp" in the home folder and copies the template database to
// WorkDatabasePath() when that file is missing; an existing working database is never
// overwritten. Throws DatabaseError naming the file when the template is missing or the
// copy cannot be made (for example on a full disk).
void PrepareWorkDatabase();

class WorkConnection;

// Attaches connection to the working database, first made from the template when it is
// missing (PrepareWorkDatabase). A file the engine cannot attach for damage (truncated,
// not a database, not writable) is moved aside in Temp under a dated name, never deleted,
// for it may hold unsaved work; a fresh copy of the template takes its place. Returns the
// path the damaged file was moved to; empty when the working database attached as it was.
// A file another program holds, one that fails for lack of space, and any failure that is
// not the engine refusing the file (no engine at all) leave the file as it is.
// Throws DatabaseError saying why the working database cannot be used.
QString AttachWorkDatabase(WorkConnection &connection);

// At a start with nothing to recover: when the working database holds no rows and has
// grown to many times the template (pages left behind by failed commands are never given
// back), replaces it by a fresh copy of the template and attaches that. True when it did;
// false too when no fresh copy can be made (a full disk): the grown file then stays
// attached. Throws DatabaseError when the fresh copy, or the grown file put back, cannot
// be attached.
bool RenewEmptyWorkDatabase(WorkConnection &connection);

// Points the embedded engine's lock files at a folder of the user's own runtime folder
// (unless FIREBIRD_LOCK is already set) and creates it; must run before the first
// attachment of the process.
void PrepareFirebirdLock();

} // namespace vek
