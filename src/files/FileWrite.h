// Writing a file (a setup, an export, the monitor's rows) so that it appears complete or not at
// all.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace qm {

// Writes bytes to path through a temporary file that replaces the old file only once every byte
// is on disk. On failure returns the system's reason; an earlier file of that name is then left
// exactly as it was and no partial file remains.
std::optional<QString> writeFileAtomically(const QString& path,
                                           std::span<const std::uint8_t> bytes);

}  // namespace qm
