#pragma once

#include "platform/zipengine/CentralDirectory.h"

#include <string>

namespace vek {

// Whether the entry is encrypted by WinZip's AES in its version 2 (AE-2), which stores no
// CRC: the authentication code after the encrypted data stands for it.
bool StoresNoCrc(const CentralEntry &entry);

// Whether the authentication code of the WinZip AES entry in the archive open at fd holds
// for password (as the archive stores it): its encrypted data is as written, by that
// password.
bool AesCodeHolds(int fd, const CentralEntry &entry, const std::string &password);

} // namespace vek
