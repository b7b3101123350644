-- expect: Memory usage limit exceeded. | Execution limit exceeded.
error(string.rep("E", 2e8))
