/*
 * Opens and reads the file in one go, handing back bytes or the error text.
 */
#include "files/FileRead.h"

#include <QFile>

namespace qm {

std::variant<QByteArray, QString> readFileAtMost(const QString& path, std::uintmax_t limit)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return file.errorString();
  }
  QByteArray bytes = file.read(static_cast<qint64>(limit) + 1);
  // An empty result can mean an empty file or a failed read; only error() tells them apart.
  if (file.error() != QFileDevice::NoError) {
    return file.errorString();
  }
  return bytes;
}

}  // namespace qm
