/*
 * Turns a flat list of alternating keys and values into a new context, refusing a key that is null
 * or not a string.
 */
#include "foundation/core/CollectionExtensions.h"

Tarnwick::ContextPtr CollectionExtensions::ToParameters(const std::vector<Tarnwick::Value>& objects) {
    auto context = Tarnwick::MakeContext();
    // Five objects give pairs at 0 and 2; comparing i + 1 also keeps an empty list from wrapping
    // below zero.
    for (std::size_t i = 0; i + 1 < objects.size(); i += 2) {
        const Tarnwick::Value& key = objects[i];
        if (key.IsNull())
            throw std::invalid_argument("ToParameters: the key at position " + std::to_string(i) + " is null");
        if (key.Kind() != Tarnwick::ValueKind::String)
            throw std::invalid_argument("ToParameters: the key at position " + std::to_string(i) + " is a " +
                                        key.StoredTypeName() + ", not a string");
        context->Set(key.AsStringView(), objects[i + 1]);
    }
    return context;
}
