#pragma once

#include <memory>
#include <string>
#include <utility>

#include "rules/data/OrderedMap.h"
#include "runtime/json/JsonMembers.h"

namespace Tarnwick {

// The base of every game-data row: the registry files rows by their class and this name. Rows are
// plain data; once filed they are shared read-only (std::shared_ptr<const Row>) by every reader.
//
// Texts throughout the rows use the empty text for "absent": the converters store a text only for a
// non-empty cell, so an empty text always means that the data gave nothing.
class DataDefinition {
public:
    std::string name;

    // Abstract: only the concrete row classes are ever made.
    virtual ~DataDefinition() = 0;

protected:
    DataDefinition() = default;
    // Copies are made of whole rows only, never of the base alone.
    DataDefinition(const DataDefinition&) = default;
    DataDefinition(DataDefinition&&) noexcept = default;
    DataDefinition& operator=(const DataDefinition&) = default;
    DataDefinition& operator=(DataDefinition&&) noexcept = default;
};

inline DataDefinition::~DataDefinition() = default;

// The rows one converter call adds to and changes, by row name, in the order of first filing. The
// caller owns the map and passes the same one for every file of one table.
template <class Row>
using DataByName = OrderedMap<std::string, std::shared_ptr<Row>>;

// A row handed out together with a name (the computer players' profiles, listed by name).
struct NamedData {
    std::string name;
    std::shared_ptr<const DataDefinition> data;

    NamedData(std::string profileName, std::shared_ptr<const DataDefinition> row)
        : name(std::move(profileName)), data(std::move(row)) {}
};

}  // namespace Tarnwick
