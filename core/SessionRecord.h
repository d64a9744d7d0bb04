#pragma once

#include <QString>

#include <optional>

namespace vek {

// What the running session must leave behind for the next start when it ends without its
// clean end (a crash, a kill, a power cut, a logout).
struct SessionState {
    // The open document's path, or UntitledFileName.
    QString fileName;
    // The project-name box, which the document's header carries and the working database
    // does not.
    QString projectName;
    // The estimate in the working database holds changes not saved to the document.
    bool unsavedChanges = false;
};

// The record of the running session: the file "Session.ini" in the home folder, written at
// start-up and whenever the state it holds changes, removed on a clean end. A start that
// finds it knows the last session ended without its clean end, and what it left.
class SessionRecord {
public:
    // Over the record of the home folder as it is now.
    SessionRecord();

    const QString &path() const { return path_; }

    // Replaces the record by state; false when it cannot be written.
    bool write(const SessionState &state) const;
    // The state the record holds; none when there is no record (the last session ended
    // cleanly, or none ran before).
    std::optional<SessionState> read() const;
    // Removes the record: the session ended cleanly.
    void clear() const;

private:
    QString path_;
};

} // namespace vek
