#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/json/JsonSerializer.h"

// One project's theme configuration: the database and the theme it starts with. A member the text
// lacks (or holds as anything but a string) reads as none; other members are ignored.
struct ThemeSettings {
    std::optional<std::string> ThemeDB;
    std::optional<std::string> DefaultTheme;

    // None when the text is not a JSON object.
    static std::optional<ThemeSettings> Parse(std::string_view text) {
        const auto document = Runtime::JsonSerializer::TryParse(text);
        if (!document || !document->is_object()) return std::nullopt;
        ThemeSettings settings;
        const auto member = [&](const char* name) -> std::optional<std::string> {
            const auto found = document->find(name);
            if (found == document->end() || !found->is_string()) return std::nullopt;
            return found->get<std::string>();
        };
        settings.ThemeDB = member("ThemeDB");
        settings.DefaultTheme = member("DefaultTheme");
        return settings;
    }
};
