#pragma once
// A plug-in whose spec has one property of each type, in the array form: the fixture of the
// property table's tests and of the User page's.

namespace kvt::test {

inline constexpr char kTypedPropertiesPlugin[] = R"(
return { spec = {
  { id = "Title", label = "Caption <b>" },
  { id = "Kind", type = "enum", list = { "a", "b" }, default = "b" },
  { id = "On", type = "bool" },
  { id = "Count", type = "int", min = 0, max = 5, default = 1 },
  { id = "Scale", type = "float", min = 0, max = 1, step = 0.25 },
} }
)";

}  // namespace kvt::test
