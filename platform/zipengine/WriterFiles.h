#pragma once

#include <string>

namespace vek {

// The files writers of an archive keep beside it while they work: the new archive being
// written, and the old one kept until a job ends. Each is named "<archive>.kz-XXXXXX" and
// locked by its writer while in use.

// The name pattern for mkstemp: "<archive>.kz-XXXXXX".
std::string WriterFileTemplate(const std::string &archive);
// Removes the writers' files beside archive that no writer holds any more: what writers
// killed while they worked left.
void RemoveWriterLeftovers(const std::string &archive);

} // namespace vek
