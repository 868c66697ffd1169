#pragma once

#include <optional>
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
//
// Every JSON text the game reads goes through Parse (or TryParse), and every token read into a type
// through FromToken: whatever the JSON library raises there (malformed text, a number beyond the
// range of a double, a conversion a converter asked for) leaves as JsonError, named by the source
// when the caller gives one.
class JsonSerializer {
public:
    static constexpr std::size_t MaxDepth = JsonMaxDepth;

    template <JsonWritable T>
    static OrderedJson ToToken(const T& value, JsonProfile profile) {
        return JsonAdapter<T>::Write(value, profile);
    }

    template <JsonReadable T>
    static void FromToken(const OrderedJson& token, T& value, JsonProfile profile, const JsonSource& source = {}) {
        detail::JsonReadingScope scope(source);
        try {
            JsonAdapter<T>::Read(token, value, profile);
        } catch (...) {
            RethrowAsJsonError(source.name);
        }
    }

    template <JsonReadable T>
    static T FromToken(const OrderedJson& token, JsonProfile profile, const JsonSource& source = {}) {
        T value{};
        FromToken(token, value, profile, source);
        return value;
    }

    template <JsonWritable T>
    static std::string Write(const T& value, JsonProfile profile, JsonFormat format = JsonFormat::Compact) {
        return Dump(ToToken(value, profile), format);
    }

    // A freshly constructed T filled from the text.
    template <JsonReadable T>
    static T Read(std::string_view text, JsonProfile profile, const JsonSource& source = {}) {
        return FromToken<T>(Parse(text, source.name), profile, source);
    }

    // Fills an existing value; with the Plain profile the members the text lacks keep what they had.
    template <JsonReadable T>
    static void Populate(std::string_view text, T& value, JsonProfile profile, const JsonSource& source = {}) {
        FromToken(Parse(text, source.name), value, profile, source);
    }

    // Throws JsonError for text that is not exactly one JSON value (trailing text included), for a
    // number beyond the range of a double and for nesting deeper than MaxDepth. `source` (a file or
    // stored key) starts the error's message.
    static OrderedJson Parse(std::string_view text, std::string_view source = {});
    // None where Parse would throw JsonError; for readers that have a fallback of their own.
    static std::optional<OrderedJson> TryParse(std::string_view text);
    // Throws JsonError for a string that is not valid UTF-8. Numbers are written in their shortest
    // round-trip form.
    static std::string Dump(const OrderedJson& token, JsonFormat format = JsonFormat::Compact);

private:
    // Inside a handler: a JsonError gets the source; an error of the JSON library becomes a JsonError
    // with it; anything else goes on as it is.
    [[noreturn]] static void RethrowAsJsonError(std::string_view source);
};

}  // namespace Runtime
