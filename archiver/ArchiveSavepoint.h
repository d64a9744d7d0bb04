#pragma once

#include <QString>

namespace vek {

// The archive as it was before a backup job, whose items each change it by their own
// call of the engine: kept beside it as a writer's file (WriterFiles.h, removed by the next
// writer once no job holds it), a second link to the same file, or a copy where the file
// system has no links. A job that must stop puts it back whole; one that ends drops it.
class ArchiveSavepoint {
public:
    // Keeps archive as it is now; a missing archive is kept as missing.
    explicit ArchiveSavepoint(const QString &archive);
    ~ArchiveSavepoint();
    ArchiveSavepoint(const ArchiveSavepoint &) = delete;
    ArchiveSavepoint &operator=(const ArchiveSavepoint &) = delete;

    // False when the archive exists but could not be kept.
    bool IsValid() const { return !existed_ || !kept_.isEmpty(); }
    // Puts an empty file in the archive's place, which the engine takes for a new archive;
    // false when it cannot.
    bool StartAnew();
    // Puts the archive back as it was kept (removes it when there was none); false when
    // that fails, the kept file staying where KeptPath() says.
    bool Restore();
    QString KeptPath() const { return kept_; }

private:
    QString archive_;
    bool existed_ = false;
    QString kept_;
    int lock_ = -1; // holds the kept file while the job runs
};

} // namespace vek
