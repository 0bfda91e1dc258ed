// Reading a file the user named, whatever it turns out to be, within a size limit.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

namespace qm {

// The file's bytes, or the system's reason why they cannot be read. No more than one byte past
// limit is read, so that a file with no size of its own (a device) shows as too large too.
std::variant<QByteArray, QString> readFileAtMost(const QString& path, std::uintmax_t limit);

}  // namespace qm
