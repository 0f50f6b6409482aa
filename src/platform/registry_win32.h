// The Windows registry through its ANSI calls. Handles cross the seam as 32-bit values: the
// predefined roots keep their fixed values and every opened key gets a small number of its own.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace completar {

class Win32Registry final : public Registry {
 public:
  Win32Registry();
  ~Win32Registry() override;
  Win32Registry(const Win32Registry&) = delete;
  Win32Registry& operator=(const Win32Registry&) = delete;

  long OpenKey(RegHandle key, const std::string& sub_key, std::uint32_t access, RegistryView view,
               RegHandle* result) override;
  long QueryValue(RegHandle key, const std::string& name, std::uint32_t* type, unsigned char* data,
                  std::uint32_t* size) override;
  long SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                const std::string& data) override;
  long CloseKey(RegHandle key) override;

 private:
  struct OpenKeys;  // opened HKEYs by their 32-bit numbers
  std::unique_ptr<OpenKeys> open_keys_;
};

}  // namespace completar
