#pragma once

#include <string>
#include <string_view>

#include "runtime/json/JsonAdapter.h"

namespace Runtime {

enum class JsonFormat {
    Compact,   // no white space between tokens
    Indented,  // one member or element per line, nested levels indented by two spaces
};

// Text in and out for every type that has a JsonAdapter: records with member tables, the standard
// containers of them, primitives and dynamic tokens. Stateless; safe on any thread.
class JsonSerializer {
public:
    template <JsonWritable T>
    static OrderedJson ToToken(const T& value, JsonProfile profile) {
        return JsonAdapter<T>::Write(value, profile);
    }

    template <JsonReadable T>
    static void FromToken(const OrderedJson& token, T& value, JsonProfile profile) {
        JsonAdapter<T>::Read(token, value, profile);
    }

    template <JsonReadable T>
    static T FromToken(const OrderedJson& token, JsonProfile profile) {
        T value{};
        JsonAdapter<T>::Read(token, value, profile);
        return value;
    }

    template <JsonWritable T>
    static std::string Write(const T& value, JsonProfile profile, JsonFormat format = JsonFormat::Compact) {
        return Dump(ToToken(value, profile), format);
    }

    // A freshly constructed T filled from the text.
    template <JsonReadable T>
    static T Read(std::string_view text, JsonProfile profile) {
        return FromToken<T>(Parse(text), profile);
    }

    // Fills an existing value; with the Plain profile the members the text lacks keep what they had.
    template <JsonReadable T>
    static void Populate(std::string_view text, T& value, JsonProfile profile) {
        FromToken(Parse(text), value, profile);
    }

    // Throws JsonError for text that is not exactly one JSON value (trailing text included).
    static OrderedJson Parse(std::string_view text);
    // Throws JsonError for a string that is not valid UTF-8. Numbers are written in their shortest
    // round-trip form.
    static std::string Dump(const OrderedJson& token, JsonFormat format = JsonFormat::Compact);
};

}  // namespace Runtime
