// Prints the stored settings as a fresh run of the program reads them: "device map name",
// or "error: <message>". With --values it prints the other values instead, one a line as
// "NAME: VALUE" ("-" when missing or of another type; a list as "[text] [text]", bytes in hex).
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/SettingsStore.h"

namespace {

void print(const char* name, const std::string& value)
{
  std::printf("%s: %s\n", name, value.c_str());
}

void printList(qm::SettingKey<qm::TextList> key)
{
  std::string list = "-";
  if (const auto texts = qm::SettingsStore::load(key)) {
    list.clear();
    for (const std::string& text : *texts) {
      list += (list.empty() ? "[" : " [") + text + "]";
    }
  }
  print(key.name, list);
}

void printValues()
{
  using qm::SettingsStore;
  printList(qm::kRecentSetupsValue);
  print(qm::kSetupFolderValue.name, SettingsStore::load(qm::kSetupFolderValue).value_or("-"));
  print(qm::kLanguageValue.name, SettingsStore::load(qm::kLanguageValue).value_or("-"));
  const auto pacing = SettingsStore::load(qm::kPacingValue);
  print(qm::kPacingValue.name, !pacing ? "-" : *pacing ? "true" : "false");
  for (const auto key :
       {qm::kMonitorGeometryValue, qm::kOverviewGeometryValue, qm::kGuideGeometryValue}) {
    std::string hex = "-";
    if (const auto bytes = SettingsStore::load(key)) {
      hex.clear();
      for (std::uint8_t byte : *bytes) {
        char digits[8];
        std::snprintf(digits, sizeof digits, hex.empty() ? "%02X" : " %02X", byte);
        hex += digits;
      }
    }
    print(key.name, hex);
  }
  const auto channel = SettingsStore::load(qm::kGlobalChannelValue);
  print(qm::kGlobalChannelValue.name, channel ? std::to_string(*channel) : "-");
  print(qm::kMidiInNameValue.name, SettingsStore::load(qm::kMidiInNameValue).value_or("-"));
  for (const auto key :
       {qm::kFollowInputValue, qm::kMidiThruValue, qm::kThruToPartValue, qm::kLearnPickupValue}) {
    const auto on = SettingsStore::load(key);
    print(key.name, !on ? "-" : *on ? "true" : "false");
  }
  printList(qm::kControllersValue);
}

}  // namespace

int main(int argc, char* argv[])
{
  QCoreApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--values") == 0) {
    printValues();
    return 0;
  }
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
