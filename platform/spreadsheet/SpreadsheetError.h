#pragma once

#include <QString>

#include <stdexcept>

namespace vek {

// A call the spreadsheet refuses (a missing sheet, a bad address or name, a value it
// cannot hold), or a workbook file that cannot be written. what() is the whole message;
// systemError() the system's error number behind a file that cannot be written, else 0.
class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString &message, int systemError = 0)
        : std::runtime_error(message.toStdString()), systemError_(systemError)
    {
    }
    int systemError() const { return systemError_; }

private:
    int systemError_;
};

} // namespace vek
