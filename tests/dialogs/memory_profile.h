// A profile in memory for tests of the settings the dialogs store.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/system/profile.h"

/// A profile in memory that keeps the order of its writes and can refuse them.
class MemoryProfile : public platform::Profile {
  public:
    std::map<std::string, std::string> values;  ///< by key; one section
    std::vector<std::string> writes;            ///< "Key=value", in order
    bool failWrites = false;

    std::string readString(std::string_view, std::string_view key,
                           std::string_view fallback) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::string(fallback) : it->second;
    }
    bool writeString(std::string_view, std::string_view key, std::string_view value) override {
        if (failWrites) return false;
        values[std::string(key)] = value;
        writes.push_back(std::string(key) + "=" + std::string(value));
        return true;
    }
    std::string location() const override { return {}; }
    std::string lastError() const override { return {}; }
};
