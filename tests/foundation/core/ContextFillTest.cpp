/*
 * Checks that a context can put off writing entries until it is first used. The helper fill
 * collects facts, tells the context that something is pending, and hands the facts over when it is
 * called back with a writer; if the context is cleared or overwritten first, the fill is told to
 * drop them. Counters on the fill show how often it was asked to write or drop. The tests cover
 * ordering, copies and moves, retry after a failure and simultaneous first reads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/core/Context.h"

namespace {

using Tarnwick::Context;
using Tarnwick::MakeContext;

// A writer that keeps its facts as (key, number) pairs until the context is used.
class NumberFill final : public Context::Fill {
public:
    // Stores the fact before calling Defer, so that it is already there when a later use of the
    // context leads to WriteInto. The context passed in should be the one this fill is bound to.
    void Note(Context& context, std::string key, std::int32_t value) {
        facts.emplace_back(std::move(key), value);
        context.Defer();
    }
    // Facts are cleared only after all have been set. On the failNext path the first fact is set
    // and then the exception leaves with the list untouched, so the next attempt sets them all
    // again.
    void WriteInto(Context::Writer& writer) override {
        ++writes;
        if (failNext) {
            failNext = false;
            writer.Set(facts.front().first, facts.front().second);
            throw std::runtime_error("fill failed");
        }
        for (const auto& [key, value] : facts) writer.Set(key, value);
        facts.clear();
    }
    void Drop() noexcept override {
        ++drops;
        facts.clear();
    }

    std::vector<std::pair<std::string, std::int32_t>> facts;
    // Counts calls, failed ones included, and is atomic since a reader thread may be the one that
    // runs the fill.
    std::atomic<int> writes = 0;
    int drops = 0;
    bool failNext = false;
};

std::int32_t Number(const Tarnwick::Value& value) {
    std::int32_t number = -1;
    EXPECT_TRUE(value.TryCast(number));
    return number;
}

std::vector<std::pair<std::string, std::int32_t>> Entries(const Context& context) {
    std::vector<std::pair<std::string, std::int32_t>> entries;
    // Iterating is itself a use, so calling this makes pending facts appear.
    for (const auto& [key, value] : context) entries.emplace_back(key, Number(value));
    return entries;
}

using Entries_t = std::vector<std::pair<std::string, std::int32_t>>;

TEST(ContextFill, DeferredFactsAppearOnFirstUseInTheOrderTheyWereSet) {
    // Every kind of first use sees the same entries as sets made at once would have given.
    const std::vector<std::pair<const char*, void (*)(Context&)>> uses{
        {"Find", [](Context& c) { EXPECT_NE(c.Find("b"), nullptr); }},
        {"Size", [](Context& c) { EXPECT_EQ(c.Size(), 3u); }},
        {"iteration", [](Context& c) { EXPECT_NE(c.begin(), c.end()); }},
        {"Set", [](Context& c) { c.Set("d", 4); }},
        {"Remove", [](Context& c) { EXPECT_TRUE(c.Remove("zz") == false); }},
        {"copy", [](Context& c) { EXPECT_EQ(Context(c).Size(), 3u); }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        auto context = MakeContext();
        auto fill = std::make_shared<NumberFill>();
        context->Set("a", 1);
        context->BindFill(fill);
        fill->Note(*context, "b", 2);
        fill->Note(*context, "a", 10);  // an existing key is overwritten in place
        fill->Note(*context, "c", 3);
        EXPECT_EQ(fill->writes, 0);
        use(*context);
        EXPECT_EQ(fill->writes, 1);
        // "a" keeps the first place it got from the direct Set, although its value comes from a
        // later fact.
        Entries_t expected{{"a", 10}, {"b", 2}, {"c", 3}};
        // The entry being set lands after the deferred ones, which shows that they were written
        // first.
        if (std::string(name) == "Set") expected.emplace_back("d", 4);
        EXPECT_EQ(Entries(*context), expected);

        // Facts deferred after a fill come after what is there.
        fill->Note(*context, "e", 5);
        EXPECT_EQ(Number(context->Get("e")), 5);
        EXPECT_EQ(Entries(*context).back(), (std::pair<std::string, std::int32_t>{"e", 5}));
        EXPECT_EQ(fill->writes, 2);
    }
}

TEST(ContextFill, ClearingOrOverwritingBeforeAnyUseDropsTheFactsUnwritten) {
    auto context = MakeContext();
    auto fill = std::make_shared<NumberFill>();
    context->BindFill(fill);
    fill->Note(*context, "a", 1);
    context->Clear();
    EXPECT_EQ(fill->drops, 1);
    EXPECT_TRUE(context->Empty());
    EXPECT_EQ(fill->writes, 0);

    fill->Note(*context, "b", 2);
    *context = Context{{"x", 7}};
    EXPECT_EQ(Entries(*context), (Entries_t{{"x", 7}}));
    EXPECT_EQ(fill->writes, 0);

    // The fill stays bound to its context: the next fact defers again.
    fill->Note(*context, "y", 8);
    EXPECT_EQ(Entries(*context), (Entries_t{{"x", 7}, {"y", 8}}));
}

TEST(ContextFill, CopiesAndMovesCarryTheFactsButNotTheFill) {
    auto context = MakeContext();
    auto fill = std::make_shared<NumberFill>();
    context->BindFill(fill);
    fill->Note(*context, "a", 1);
    Context moved(std::move(*context));
    EXPECT_EQ(Entries(moved), (Entries_t{{"a", 1}}));
    EXPECT_TRUE(context->Empty());

    // The moved-from context is empty but keeps its fill, so it can take further facts.
    fill->Note(*context, "b", 2);
    Context copy = *context;
    fill->Note(*context, "c", 3);
    EXPECT_EQ(Entries(copy), (Entries_t{{"b", 2}}));
    EXPECT_EQ(Entries(*context), (Entries_t{{"b", 2}, {"c", 3}}));
    EXPECT_EQ(Entries(moved), (Entries_t{{"a", 1}}));
}

TEST(ContextFill, AFailedFillIsTriedAgainByTheNextUse) {
    auto context = MakeContext();
    auto fill = std::make_shared<NumberFill>();
    context->BindFill(fill);
    fill->Note(*context, "a", 1);
    fill->Note(*context, "b", 2);
    fill->failNext = true;
    // A write may throw; the reads are noexcept, and a fill that fails under them ends the program.
    EXPECT_THROW(context->Set("c", 3), std::runtime_error);
    // Get runs the fill again. "a" was already set by the failed attempt and is merely set once
    // more, so no duplicate appears; "c" is missing below because its Set threw.
    EXPECT_EQ(Number(context->Get("b")), 2);
    EXPECT_EQ(Entries(*context), (Entries_t{{"a", 1}, {"b", 2}}));
}

TEST(ContextFill, ConcurrentFirstReadsFillOnceAndAllSeeTheEntries) {
    for (int round = 0; round < 50; ++round) {
        auto context = MakeContext();
        auto fill = std::make_shared<NumberFill>();
        context->BindFill(fill);
        for (int i = 0; i < 40; ++i) fill->Note(*context, "key" + std::to_string(i), i);
        // Readers wait on this flag until all have been started, which makes their first reads
        // likely to overlap.
        std::atomic<bool> go = false;
        std::atomic<int> right = 0;
        std::vector<std::thread> readers;
        const Context& shared = *context;
        for (int t = 0; t < 4; ++t)
            readers.emplace_back([&] {
                while (!go.load()) std::this_thread::yield();
                const Tarnwick::Value* last = shared.Find("key39");
                // Seeing the last key and all 40 entries means that the reader did not catch a
                // half-written context.
                if (last != nullptr && Number(*last) == 39 && shared.Size() == 40) ++right;
            });
        go = true;
        for (std::thread& reader : readers) reader.join();
        EXPECT_EQ(right, 4);
        EXPECT_EQ(fill->writes, 1);
    }
}

}  // namespace
