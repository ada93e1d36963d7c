#pragma once
// Ids of named material properties ("_BaseColor", "_BaseMap"): looked up once, compared as ints.
#include <string>
#include <string_view>

namespace engine {

/// The id of a property name; the same name always gives the same id (ids start at 1).
int PropertyToID(std::string_view name);
/// The name of an id handed out by PropertyToID; empty for an unknown id.
const std::string& PropertyName(int id);

}  // namespace engine
