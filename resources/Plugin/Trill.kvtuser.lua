--[[
Trill: an ornament that plays the notes it names. It alternates Note and the note a step
above it, Count times, each a sixteenth long, from where it stands.
@Note
The main note of the trill, as a MIDI note number (60 is middle C).
@Count
How many notes the trill plays, both notes counted.
@Step
Whether the upper note is a half or a whole step above the main note.
]]
local t = {
  spec = {
    { id = "Note", label = "Main note (MIDI number)", type = "int", default = 72, min = 1, max = 126 },
    { id = "Count", label = "Notes", type = "int", default = 8, min = 2, max = 32 },
    { id = "Step", label = "Step above", type = "enum", list = { "half", "whole" }, default = "whole" },
  },
}

function t.width(p) return 3 end

function t.draw(p)
  kvtdraw.setPen("solid", 0.3)
  kvtdraw.moveTo(0, 2)
  local x = 0
  while x < 3 do
    kvtdraw.bezier(x + 0.25, 3, x + 0.5, 2)
    kvtdraw.bezier(x + 0.75, 1, x + 1, 2)
    x = x + 1
  end
end

function t.play(p)
  local length = kvtplay.calcDurLength("16th") or 96
  local upper = p.Note + (p.Step == "half" and 1 or 2)
  for i = 0, p.Count - 1 do
    kvtplay.note(i * length, length, i % 2 == 0 and p.Note or upper)
  end
end

return t
