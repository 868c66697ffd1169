/*
 * Compares two draw lists field by field and reports the first difference as a gtest assertion
 * result. KeptListIsFresh uses SameList to check that the list the UI system holds equals one
 * rebuilt without its retained data, so reuse between frames cannot change what is drawn.
 */
#pragma once

#include <cstring>

#include <gtest/gtest.h>

#include "runtime/render/DrawList.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/UiSystem.h"

namespace UiTest {

// Compares bytes, not values: 0.0 and -0.0 count as different, and two NaNs with the same bits as
// equal.
inline bool SameVertex(const Runtime::DrawVertex& a, const Runtime::DrawVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every vertex, index and command field alike (the object that drew it included).
inline ::testing::AssertionResult SameList(const Runtime::DrawList& a, const Runtime::DrawList& b) {
    if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "screen sizes differ";
    // Sizes are compared before the loop, which indexes b by a's length.
    if (a.vertices.size() != b.vertices.size())
        return ::testing::AssertionFailure() << a.vertices.size() << " vertices, not " << b.vertices.size();
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (!SameVertex(a.vertices[i], b.vertices[i])) return ::testing::AssertionFailure() << "vertex " << i << " differs";
    if (a.indices != b.indices) return ::testing::AssertionFailure() << "the indices differ";
    if (a.commands.size() != b.commands.size())
        return ::testing::AssertionFailure() << a.commands.size() << " commands, not " << b.commands.size();
    for (std::size_t i = 0; i < a.commands.size(); ++i) {
        const Runtime::DrawCommand& x = a.commands[i];
        const Runtime::DrawCommand& y = b.commands[i];
        // The clip rectangle counts only when the commands are clipped; the flags are already
        // known to match by then.
        const bool same = x.texture == y.texture && x.firstIndex == y.firstIndex && x.indexCount == y.indexCount &&
                          x.clipped == y.clipped && (!x.clipped || x.clip == y.clip) && x.effect == y.effect &&
                          x.parameters == y.parameters && x.opaque == y.opaque && x.filter == y.filter &&
                          x.source == y.source && x.kind == y.kind && x.sortingLayer == y.sortingLayer &&
                          x.sortingOrder == y.sortingOrder;
        // The message reads the source's name, so the source must still exist when lists are
        // compared.
        if (!same) return ::testing::AssertionFailure() << "command " << i << " (" << x.source->Name() << ") differs";
    }
    if (a.Fingerprint() != b.Fingerprint()) return ::testing::AssertionFailure() << "the fingerprints differ";
    return ::testing::AssertionSuccess();
}

// The current list beside one made from nothing (the kept vertices and walk dropped first).
inline ::testing::AssertionResult KeptListIsFresh() {
    Runtime::UiSystem& ui = Runtime::UiSystem::Current();
    Runtime::DrawList fresh;
    // Forgetting must come before building, or the fresh list could reuse the very data under
    // test.
    ui.ForgetRetained();
    ui.BuildDrawList(fresh);
    return SameList(ui.GetDrawList(), fresh);
}

}  // namespace UiTest
