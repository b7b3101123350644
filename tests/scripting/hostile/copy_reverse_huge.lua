-- expect: Memory usage limit exceeded. | Execution limit exceeded.
while true do local s = string.reverse(string.rep("ab", 2.2e8)) end
