--[[
A new user-object type. Save it in the plug-in folder as "<type name>.kvtuser.lua"; the
editor loads it at start-up and again when the file changes and the score is refreshed.
This block comment is the type's help text. A line beginning "@" and a property's id starts
that property's help, shown by F1 on its field in the property page.
@Text
The text the object shows.
@Size
How large the text is drawn.
@Bold
Whether the text is drawn bold.
]]
local t = {
  -- The properties the property page shows, each with its type and limits.
  spec = {
    { id = "Text", label = "Text", type = "text", default = "" },
    { id = "Size", label = "Size", type = "int", default = 2, min = 1, max = 10 },
    { id = "Bold", label = "Bold", type = "bool", default = false },
  },
}

-- A new object of this type is being inserted.
function t.create(p)
end

-- The user spins the object (direction > 0 or < 0).
function t.spin(p, direction)
  p.Size = p.Size + (direction > 0 and 1 or -1)
end

-- The object's width, in note-head widths.
function t.width(p)
  return p.Size
end

-- Draws the object: x to the right from its left edge, y upward from its own position.
function t.draw(p)
  kvtdraw.setFont("Sans", p.Size, p.Bold and "b" or "r")
  kvtdraw.moveTo(0, 0)
  kvtdraw.text(p.Text)
end

return t
