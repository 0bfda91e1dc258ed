#include "platform/RegistryStore.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>
#include <vector>

namespace qm {

namespace {

using Kind = StoredValue::Kind;

// The texts of REG_SZ data: up to the first NUL, or all of it when the writer left the NUL out.
std::wstring textOf(const std::vector<wchar_t>& chars)
{
  std::size_t length = 0;
  while (length < chars.size() && chars[length] != L'\0') {
    ++length;
  }
  return {chars.data(), length};
}

// REG_MULTI_SZ: texts each ended by a NUL, the list ended by one more.
std::vector<std::string> textsOf(const std::vector<wchar_t>& chars)
{
  std::vector<std::string> texts;
  std::size_t start = 0;
  while (start < chars.size() && chars[start] != L'\0') {
    std::size_t end = start;
    while (end < chars.size() && chars[end] != L'\0') {
      ++end;
    }
    texts.push_back(toUtf8(std::wstring(chars.data() + start, end - start)));
    start = end + 1;
  }
  return texts;
}

std::vector<wchar_t> wideChars(const std::vector<std::uint8_t>& data)
{
  std::vector<wchar_t> chars(data.size() / sizeof(wchar_t));
  if (!chars.empty()) {
    std::memcpy(chars.data(), data.data(), chars.size() * sizeof(wchar_t));
  }
  return chars;
}

StoredValue decode(DWORD type, std::vector<std::uint8_t> data)
{
  switch (type) {
    case REG_BINARY:
      return {Kind::Binary, std::move(data)};
    case REG_SZ:
    case REG_EXPAND_SZ: {
      const std::string text = toUtf8(textOf(wideChars(data)));
      return {Kind::Text, {text.begin(), text.end()}};
    }
    case REG_DWORD: {
      // Little-endian; data shorter than four bytes is what there is of it.
      std::uint32_t number = 0;
      for (std::size_t i = 0; i < data.size() && i < 4; ++i) {
        number |= static_cast<std::uint32_t>(data[i]) << (8 * i);
      }
      return StoredValue::ofNumber(static_cast<std::int32_t>(number));
    }
    case REG_MULTI_SZ:
      // Shorter than one UTF-16 NUL it is no list, and the one-byte rule treats it as data.
      if (data.size() >= sizeof(wchar_t)) {
        return StoredValue::ofTexts(textsOf(wideChars(data)));
      }
      break;
    default:
      break;
  }
  return {Kind::Other, std::move(data)};
}

// What a value becomes in the registry: its type and data.
struct Encoded {
  DWORD type;
  std::vector<std::uint8_t> data;
};

void appendWide(std::vector<std::uint8_t>& data, const std::wstring& text)
{
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.c_str());
  // With its NUL.
  data.insert(data.end(), bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
}

Encoded encode(const StoredValue& value)
{
  Encoded encoded{REG_BINARY, {}};
  switch (value.kind) {
    case Kind::Missing:  // refused by write()
    case Kind::Binary:
    case Kind::Other:
      encoded.data = value.bytes;
      break;
    case Kind::Text:
      encoded.type = REG_SZ;
      appendWide(encoded.data, toWide(std::string(value.bytes.begin(), value.bytes.end())));
      break;
    case Kind::Number: {
      encoded.type = REG_DWORD;
      const auto number = static_cast<std::uint32_t>(value.number);
      for (int i = 0; i < 4; ++i) {
        encoded.data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
      }
      break;
    }
    case Kind::TextList:
      encoded.type = REG_MULTI_SZ;
      for (const std::string& text : value.texts) {
        appendWide(encoded.data, toWide(text));
      }
      appendWide(encoded.data, L"");
      break;
  }
  return encoded;
}

}  // namespace

std::wstring toWide(const std::string& text)
{
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string toUtf8(const std::wstring& text)
{
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

RegistryStore::RegistryStore(const std::string& subkey)
{
  HKEY key = nullptr;
  // Read and write only: the program never changes the key's security or its subkeys.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, toWide(subkey).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                      nullptr) == ERROR_SUCCESS) {
    key_ = key;
  }
}

RegistryStore::~RegistryStore()
{
  if (key_ != nullptr) {
    RegCloseKey(key_);
  }
}

StoredValue RegistryStore::read(const std::string& name, StoredValue::Kind)
{
  if (key_ == nullptr) {
    return {};
  }
  const std::wstring wideName = toWide(name);
  DWORD type = REG_NONE;
  DWORD size = 0;
  LONG result = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, nullptr, &size);
  std::vector<std::uint8_t> data;
  // The value can grow between the two calls: ask again with the size it has now.
  while (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
    data.resize(size);
    result = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type,
                              data.empty() ? nullptr : data.data(), &size);
    if (result == ERROR_SUCCESS) {
      data.resize(size);
      return decode(type, std::move(data));
    }
  }
  return {};
}

bool RegistryStore::write(const std::string& name, const StoredValue& value)
{
  if (key_ == nullptr || value.kind == Kind::Missing) {
    return false;
  }
  const Encoded encoded = encode(value);
  return RegSetValueExW(key_, toWide(name).c_str(), 0, encoded.type,
                        encoded.data.empty() ? nullptr : encoded.data.data(),
                        static_cast<DWORD>(encoded.data.size())) == ERROR_SUCCESS;
}

}  // namespace qm
