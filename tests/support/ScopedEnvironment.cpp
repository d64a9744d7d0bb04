/*
 * Saves the variable's value and whether it was set, applies the new value or unsets it for a null
 * one, and restores both when destroyed.
 */
#include "tests/support/ScopedEnvironment.h"

#include <QtGlobal>

namespace vek {

// name_ keeps the caller's pointer, not a copy, so name must outlive the object.
ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : name_(name), previous_(qgetenv(name)), hadPrevious_(qEnvironmentVariableIsSet(name))
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    // The saved flag is needed because qgetenv alone cannot tell an unset variable from an empty
    // one.
    if (hadPrevious_)
        qputenv(name_, previous_);
    else
        qunsetenv(name_);
}

} // namespace vek
