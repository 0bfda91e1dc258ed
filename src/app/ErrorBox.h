// Errors inside event handlers: shown in one box captioned "Quillmere", never thrown on into
// Qt's event loop.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>

namespace qm {

void reportError(QWidget* parent, const QString& text);

// Runs a handler body, showing any exception it throws.
template <typename Body>
void guarded(QWidget* parent, Body&& body)
{
  try {
    body();
  } catch (const std::exception& e) {
    reportError(parent, QString::fromUtf8(e.what()));
  } catch (...) {
    reportError(parent, QStringLiteral("Unexpected error"));
  }
}

}  // namespace qm
