#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "foundation/core/Context.h"
#include "foundation/core/Value.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Task.h"
#include "runtime/json/JsonSerializer.h"

// The game's one JSON helper: every stored object, cached configuration, saved game and debug dump
// goes through it, so every text is written and read with the same rules (the Game profile of the
// member tables: enumerations by name, nulls and defaults left out, missing members read as their
// defaults). Errors are Runtime::JsonError and are never caught here.
class JsonExtensions {
public:
    template <Runtime::JsonWritable T>
    static std::string ToJson(const T& o) {
        return Runtime::JsonSerializer::Write(o, Runtime::JsonProfile::Game, Runtime::JsonFormat::Compact);
    }

    template <Runtime::JsonWritable T>
    static std::string ToJsonPretty(const T& o) {
        return Runtime::JsonSerializer::Write(o, Runtime::JsonProfile::Game, Runtime::JsonFormat::Indented);
    }

    // `source` names the file or stored key in the errors, and says whether the text is authored.
    template <Runtime::JsonReadable T>
    static T FromJson(std::string_view s, const Runtime::JsonSource& source = {}) {
        return Runtime::JsonSerializer::Read<T>(s, Runtime::JsonProfile::Game, source);
    }

    // The object is moved (or copied) into the task and written on a worker; the text arrives on the
    // main thread. Hand over a std::shared_ptr to avoid the copy of a large object; the caller must
    // then leave it unchanged until the task ends.
    template <Runtime::JsonWritable T>
    static Runtime::Task<std::string> ToJsonAsync(T o) {
        return Runtime::RunOnThreadPool([o = std::move(o)] { return ToJson(o); });
    }

    // Parsed on a worker; the value, or the error, arrives on the main thread.
    template <Runtime::JsonReadable T>
    static Runtime::Task<T> FromJsonAsync(std::string s, Runtime::JsonSource source = {}) {
        return Runtime::RunOnThreadPool(
            [s = std::move(s), source = std::move(source)] { return FromJson<T>(s, source); });
    }
};

// Values and contexts are written for debug dumps and logs (never read back): an object of the
// entries in order, each value in its natural JSON form (null, true/false, numbers, texts,
// enumerations by name, dates as ISO text, nested contexts and context arrays as objects and arrays),
// any other record or object as its text form.
template <>
struct Runtime::JsonAdapter<Tarnwick::Value> {
    static Runtime::OrderedJson Write(const Tarnwick::Value& value, Runtime::JsonProfile profile);
};

template <>
struct Runtime::JsonAdapter<Tarnwick::Context> {
    static Runtime::OrderedJson Write(const Tarnwick::Context& context, Runtime::JsonProfile profile);
};
