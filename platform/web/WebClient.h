#pragma once

#include <QString>
#include <QUrl>

namespace vek {

// The least a transfer must bring to go on: fewer than bytes of content in any windowMs
// since its start give it up. No bytes: no such rule.
struct LeastProgress {
    qint64 bytes = 0;
    int windowMs = 0;
};

// Reachability tests and downloads over HTTP(S) that wait, with the event loop running,
// until they are done, no data has moved for idleMs, less than the least progress arrived
// in one window, or deadlineMs have passed since the start, whichever comes first: a
// server that sends a byte now and then cannot hold them up. The system's proxy settings
// apply, except to the local machine.
class WebClient {
public:
    WebClient(int idleMs, int deadlineMs, LeastProgress least = {})
        : idleMs_(idleMs), deadlineMs_(deadlineMs), least_(least)
    {
    }

    // True when the address answers, after redirects, with a success status. The answer's
    // head decides: its body is not read.
    bool isReachable(const QUrl &url) const;
    // Writes the address's content to filePath through a temporary file in the same
    // folder that replaces filePath only when the whole content has arrived; on any
    // failure filePath is left as it was and no partial file remains.
    bool download(const QUrl &url, const QString &filePath) const;

private:
    int idleMs_;
    int deadlineMs_;
    LeastProgress least_;
};

} // namespace vek
