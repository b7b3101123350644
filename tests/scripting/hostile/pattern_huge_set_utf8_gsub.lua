-- expect: Execution limit exceeded.
local set = "[" .. string.rep("a-b", 2e6) .. "]"
local subject = string.rep("z", 1e5)
utf8string.gsub(subject, "%f" .. set, "")
