// Errors inside event handlers: shown in one box captioned "Quillmere", never thrown on into
// Qt's event loop.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <span>
#include <type_traits>

namespace qm {

void reportError(QWidget* parent, const QString& text);

// Writes bytes to path whole or not at all (writeFileAtomically); a failure is shown in the box,
// naming the file and the system's reason. True when the file was written.
bool writeFileOrReport(QWidget* parent, const QString& path, std::span<const std::uint8_t> bytes);

// What an exception tells the user, in the chosen language where the program knows the fault.
QString errorText(const std::exception& error);

// The widget an error box of owner's handlers belongs to: owner itself, or the nearest widget
// above it.
QWidget* widgetOf(QObject* owner);

// Runs a handler body, showing any exception it throws.
template <typename Body>
void guarded(QWidget* parent, Body&& body)
{
  try {
    body();
  } catch (const std::exception& e) {
    reportError(parent, errorText(e));
  } catch (...) {
    reportError(parent, QCoreApplication::translate("qm::ErrorBox", "予期しないエラーです"));
  }
}

// connect() for the user's signals: the handler (a member function of owner, or a callable) runs
// guarded, with the signal's arguments when it takes them.
template <typename Sender, typename Signal, typename Owner, typename Handler>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Owner* owner, Handler handler)
{
  return QObject::connect(sender, signal, owner, [owner, handler](const auto&... args) {
    guarded(widgetOf(owner), [&] {
      if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<Handler, Owner*, decltype(args)...>) {
          (owner->*handler)(args...);
        } else {
          (owner->*handler)();
        }
      } else if constexpr (std::is_invocable_v<Handler, decltype(args)...>) {
        handler(args...);
      } else {
        handler();
      }
    });
  });
}

}  // namespace qm
