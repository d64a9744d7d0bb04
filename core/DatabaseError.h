#pragma once

#include <QString>

#include <stdexcept>

namespace vek {

// A failure of the working database: a connection that cannot be made, a statement the
// engine refuses, a posting that cannot reach the table. what() is the whole message.
class DatabaseError : public std::runtime_error {
public:
    // What kept a database file from being attached, where it decides what start-up does
    // about the file: only a file the engine read and refused counts as damaged.
    enum class Trouble { Other, Damaged, HeldByAnother, DiskFull };

    explicit DatabaseError(const QString &message, Trouble trouble = Trouble::Other)
        : std::runtime_error(message.toStdString()), trouble_(trouble)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    Trouble trouble() const { return trouble_; }

private:
    Trouble trouble_;
};

} // namespace vek
