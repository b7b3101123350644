-- expect: Execution limit exceeded. | Memory usage limit exceeded.
local s = string.rep("ab", 2^22)
while true do local r = s:reverse():upper() end
