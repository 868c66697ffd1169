/*
 * Turns context values and game data into display text and numbers. ReplaceContextTarnwicks finds
 * the bodies between braces, works out the content of each distinct one, and then substitutes them
 * one after another; bodies with a separator go through ComplexTarnwickValue, which picks an
 * operation such as Card or Add. The remaining functions stand alone: an action's base value, a
 * hash of a text, and short renderings of lists and contexts. No state is kept between calls.
 */
#include "rules/values/DataExtensions.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "rules/cards/Card.h"
#include "rules/data/ActionData.h"
#include "rules/values/IValueFetcher.h"
#include "runtime/util/Md5.h"
#include "table/IUIHelper.h"

namespace Tarnwick {

namespace {

using Spades::Card;

// Empty parts are kept, so "a;;b" gives "a", "" and "b", and even an empty text gives one part;
// ComplexTarnwickValue relies on that when it reads parts[0]. The parts are views and last only as
// long as the text behind them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Every occurrence, left to right; the inserted text is not searched again.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(from, start);
        if (at == std::string::npos) break;
        result.append(text, start, at - start);
        result.append(to);
        start = at + from.size();
    }
    // Each match moves start forward by the length of from, so 0 here means there was no match.
    // This needs a non-empty from, which would otherwise match in place forever; the placeholders
    // passed in have at least three characters.
    if (start == 0) return text;
    result.append(text, start, std::string::npos);
    return result;
}

std::string CouldNotFetch(std::string_view body) { return "(couldn't fetch " + std::string(body) + ")"; }

// An absent qualifier compares unequal to each name, so it ends, like an unknown one, in the
// card's full text.
std::string CardText(const Card& card, std::optional<std::string_view> qualifier) {
    if (qualifier == "Suit") return Runtime::EnumToString(card.suit);
    if (qualifier == "SuitIcon") return card.GetSuitIconToken();
    if (qualifier == "Rank") return std::to_string(card.rank);
    return card.ToString();
}

// The local team's missed bid: seat 0's score context when the event carries the per-seat scores,
// else what the table shows.
std::optional<std::int64_t> TeamMissedBid(const Context& context) {
    const Value* scores = context.Find("scoreContextBySeat");
    if (scores == nullptr) {
        const Spades::TeamData team = Spades::IUIHelper::Instance()->playerTeamData();
        // Positive when tricks are short of the bid: 5 bid and 3 won give 2, while 3 bid and 5 won
        // give -2. Widening first keeps the subtraction from overflowing.
        return static_cast<std::int64_t>(team.bids) - team.tricks;
    }
    // The array may be stored directly or behind a shared pointer. Both holders live to the end of
    // the function because seats points into one of them.
    ContextArray byValue;
    std::shared_ptr<ContextArray> shared;
    const ContextArray* seats = nullptr;
    if (scores->TryCast(byValue)) {
        seats = &byValue;
    } else if (context.TryGetAs("scoreContextBySeat", shared) && shared) {
        seats = shared.get();
    }
    // Once the event carries the key, unusable scores give no result rather than falling back to
    // the table.
    if (seats == nullptr || seats->empty() || !seats->front()) return std::nullopt;
    std::int32_t bid = 0;
    std::int32_t tricksWon = 0;
    if (!seats->front()->TryGetAs("bid", bid) || !seats->front()->TryGetAs("tricksWon", tricksWon)) return std::nullopt;
    return static_cast<std::int64_t>(bid) - tricksWon;
}

}  // namespace

// The body reads subject, operation, optional qualifier: "score;Subtract;bid" with score 10 and
// bid 4 gives "6". A missing key, a value of the wrong type, an empty trick or an unknown
// operation drops through to the could-not-fetch text at the end.
std::string DataExtensions::ComplexTarnwickValue(std::string_view body, const Context& context, char separator) {
    const std::vector<std::string_view> parts = Split(body, separator);
    const std::string_view subject = parts[0];
    const std::string_view operation = parts.size() > 1 ? parts[1] : std::string_view();
    const std::optional<std::string_view> qualifier =
        parts.size() > 2 ? std::optional<std::string_view>(parts[2]) : std::nullopt;

    if (operation == "Card") {
        Card card;
        if (context.TryGetAs(subject, card)) return CardText(card, qualifier);
    } else if (operation == "Trick") {
        std::vector<Card> trick;
        if (context.TryGetAs(subject, trick) && !trick.empty()) return CardText(trick.front(), qualifier);
    } else if (operation == "Subtract" || operation == "Add") {
        std::int64_t left = 0;
        std::int64_t right = 0;
        if (qualifier && context.TryGetAs(subject, left) && context.TryGetAs(*qualifier, right)) {
            // Wrapping, as 64-bit arithmetic on the data always has.
            const auto a = static_cast<std::uint64_t>(left);
            const auto b = static_cast<std::uint64_t>(right);
            // Signed overflow would be undefined, hence the unsigned operands; the largest 64-bit
            // value plus 1 comes out as the smallest.
            return std::to_string(static_cast<std::int64_t>(operation == "Add" ? a + b : a - b));
        }
    } else if (operation == "Special" && subject == "teamMissedBid") {
        if (auto missed = TeamMissedBid(context)) return std::to_string(*missed);
    }
    return CouldNotFetch(body);
}

std::string DataExtensions::ReplaceContextTarnwicks(std::string_view text, const Context& context) {
    // Replacements are made in this copy, while the bodies collected below remain views into the
    // unchanged text.
    std::string builder(text);
    // Bodies in the order they were first mapped; a handful per text, so a list beats a map.
    std::vector<std::pair<std::string_view, std::string>> contentByTarnwick;
    // Each piece after the first begins just past a '{', so what precedes its first '}' is a body:
    // "Won {n} of {m}" splits into "Won ", "n} of " and "m}".
    for (std::string_view piece : Split(text, '{')) {
        const std::size_t close = piece.find('}');
        if (close == std::string_view::npos || close == 0) continue;
        const std::string_view body = piece.substr(0, close);
        // One entry per body is enough, since ReplaceAll later fills every occurrence.
        bool seen = false;
        for (const auto& mapped : contentByTarnwick) seen = seen || mapped.first == body;
        if (seen) continue;

        // The semicolon is tested first, so a body holding both separators is split at ';' and
        // keeps its '>' inside a part.
        if (body.find(';') != std::string_view::npos) {
            contentByTarnwick.emplace_back(body, ComplexTarnwickValue(body, context, ';'));
        } else if (body.find('>') != std::string_view::npos) {
            contentByTarnwick.emplace_back(body, ComplexTarnwickValue(body, context, '>'));
        } else if (const Value* value = context.Find(body)) {
            contentByTarnwick.emplace_back(body, value->ToString());
        } else if (body == "line") {
            // Reached only when the context has no "line" value of its own. Any other unknown
            // plain body gets no entry and stays in the text, braces included.
            contentByTarnwick.emplace_back(body, "\n");
        }
    }
    // Each pass covers the whole text, including content put in by earlier passes: with a mapped
    // to "{b}" and b to "5", "{a} {b}" ends as "5 5".
    for (const auto& [body, content] : contentByTarnwick) {
        std::string placeholder;
        placeholder.reserve(body.size() + 2);
        placeholder += '{';
        placeholder += body;
        placeholder += '}';
        builder = ReplaceAll(builder, placeholder, content);
    }
    return builder;
}

float DataExtensions::GetBaseValue(const ActionData& row, IValueFetcher& fetcher) {
    // Without an override the fraction survives; with one, the default is cut to a whole number
    // first, so 2.7 is passed on as 2 and -2.7 as -2.
    if (row.valueOverride.empty()) return row.value;
    // Toward zero and held to the 64-bit range: a float cast outside it has no defined result.
    std::int64_t defaultValue = 0;
    const float whole = std::trunc(row.value);
    // NaN fails every ordered comparison and would otherwise reach the cast. The upper bound is
    // 2^63, one past the largest 64-bit integer, hence >=; the lower bound, -2^63, is itself
    // representable, hence <.
    if (std::isnan(whole))
        defaultValue = 0;
    else if (whole >= 9223372036854775808.0f)
        defaultValue = std::numeric_limits<std::int64_t>::max();
    else if (whole < -9223372036854775808.0f)
        defaultValue = std::numeric_limits<std::int64_t>::min();
    else
        defaultValue = static_cast<std::int64_t>(whole);
    // A float holds whole numbers exactly only up to 2^24, so a larger fetched value may be
    // rounded: 16777217 becomes 16777216.
    return static_cast<float>(fetcher.FetchFromStaticKey(row.valueOverride, defaultValue));
}

std::int32_t DataExtensions::ToHash(std::string_view text) {
    const Runtime::Md5::Digest digest = Runtime::Md5::Compute(text);
    // The first four digest bytes, lowest first, whatever the machine's byte order: 1, 2, 0, 0
    // give 1 + 2 * 256 = 513. Widening before the shift keeps a high fourth byte out of the sign
    // bit of an int; the final cast then makes such a hash negative.
    const std::uint32_t bits = static_cast<std::uint32_t>(digest[0]) | (static_cast<std::uint32_t>(digest[1]) << 8) |
                               (static_cast<std::uint32_t>(digest[2]) << 16) |
                               (static_cast<std::uint32_t>(digest[3]) << 24);
    return static_cast<std::int32_t>(bits);
}

namespace {

// Works for any indexable list whose entries have ToString; an empty one gives "()".
template <class Entries>
std::string Parenthesized(const Entries& entries) {
    std::string text = "(";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += ", ";
        text += entries[i].ToString();
    }
    return text + ")";
}

}  // namespace

std::string DataExtensions::ToSmallString(std::span<const InventoryItemData> rows) { return Parenthesized(rows); }

std::string DataExtensions::ToSmallString(std::span<const InventoryItem> items) { return Parenthesized(items); }

// Every entry brings its own leading space, so a bid of 5 reads " [bid]5" and an empty context
// gives an empty text. Entries follow the context's own iteration order.
std::string DataExtensions::ToSmallString(const Context& context) {
    std::string text;
    for (const auto& [key, value] : context) {
        text += " [";
        text += key;
        text += "]";
        text += value.ToString();
    }
    return text;
}

}  // namespace Tarnwick
