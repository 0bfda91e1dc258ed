#include "files/FileWrite.h"

#include <QSaveFile>

namespace qm {

std::optional<QString> writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes)
{
  QSaveFile file(path);
  // Unbuffered, so that every failed write shows here: a buffered QSaveFile meets the failure
  // only in the flush inside commit(), and Qt 6.4 then still puts the truncated file in place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return file.errorString();
  }
  const char* data = reinterpret_cast<const char*>(bytes.data());
  auto left = static_cast<qint64>(bytes.size());
  while (left > 0) {
    // A short write (the disk filling up) reports nothing; writing the rest then fails with the
    // system's reason.
    const qint64 written = file.write(data, left);
    if (written <= 0) {
      return file.errorString();  // the destructor drops the temporary file
    }
    data += written;
    left -= written;
  }
  if (!file.commit()) {
    return file.errorString();
  }
  return std::nullopt;
}

}  // namespace qm
