#pragma once

#include <QByteArray>

namespace vek {

// Sets an environment variable for as long as it lives (a null value unsets it) and puts
// back what was there before, unset included.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *name_;
    QByteArray previous_;
    bool hadPrevious_;
};

} // namespace vek
