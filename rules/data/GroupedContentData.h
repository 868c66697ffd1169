#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// One entry of a content group.
struct GroupContentMemberData {
    std::string content;
    std::string memberId = "none";

    GroupContentMemberData() = default;
    GroupContentMemberData(std::string contentId, std::string member)
        : content(std::move(contentId)), memberId(std::move(member)) {}

    bool operator==(const GroupContentMemberData&) const = default;

    // "[content:memberId]"
    std::string ToString() const { return "[" + content + ":" + memberId + "]"; }
};

RUNTIME_JSON_MEMBERS(GroupContentMemberData, (content, "content"), (memberId, "memberId", "none"))

// A named group of content entries, in table order.
class GroupedContentData : public DataDefinition {
public:
    std::vector<GroupContentMemberData> members;
};

RUNTIME_JSON_MEMBERS(GroupedContentData, (name, "name"), (members, "members"))

}  // namespace Tarnwick
