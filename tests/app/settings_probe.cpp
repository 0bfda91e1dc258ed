// Prints the stored settings as a fresh run of the program reads them: "device map name",
// or "error: <message>".
#include <QCoreApplication>
#include <cstdio>

#include "platform/SettingsStore.h"

int main(int argc, char* argv[])
{
  QCoreApplication app(argc, argv);
  // As the program names itself in main().
  QCoreApplication::setOrganizationName("Ostrelle");
  QCoreApplication::setApplicationName("Quillmere");
  qm::Settings settings;
  try {
    qm::SettingsStore::InitCfg(0, settings);
  } catch (const qm::SettingsError& e) {
    std::printf("error: %s\n", e.what());
    return 0;
  }
  std::printf("%d %d %s\n", settings.OutDevIndex, settings.MapX5,
              settings.deviceName.value_or("-").c_str());
  return 0;
}
