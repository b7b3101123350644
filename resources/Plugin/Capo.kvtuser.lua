--[[
Capo: a staff signature that names the fret of a capo as a key shift. Transposing the staff
moves the shift with it, so the sign stays true to the sounding key.
@Shift
The fret of the capo: how many semitones the strings sound above their written pitch.
]]
local t = {
  spec = {
    { id = "Shift", label = "Semitones", type = "int", default = 0, min = 0, max = 11 },
  },
}

function t.create(p)
  p.Class = "StaffSig"
end

function t.width(p) return 2 end

function t.draw(p)
  kvtdraw.setFontClass("StaffBold")
  kvtdraw.setFontSize(5)
  kvtdraw.moveTo(0, 0)
  kvtdraw.alignText("middle", "left")
  kvtdraw.text("C" .. p.Shift)
end

function t.transpose(p, semitones)
  p.Shift = (p.Shift + semitones) % 12
end

return t
